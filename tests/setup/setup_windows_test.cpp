/*
 * Tests the two setup dialog windows by finding their child widgets by object name and driving
 * them with clicks. The notice test checks the laid-out geometry against design sizes in twips,
 * and checks which boxes the answer reports. The question test makes a fresh window for each case
 * because each click or close settles that dialog's result.
 */
#include "setup/windows/notice_window.h"
#include "setup/windows/question_window.h"
#include "tests/setup/qt_printers.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

NoticeContent failedInstallNotice() {
    NoticeContent notice;
    notice.title = QStringLiteral("Notice");
    notice.text = QStringLiteral("Setup error: An error occurred while trying to install.");
    notice.okText = QStringLiteral("OK");
    notice.keepLogText = QStringLiteral("Don't remove Installation LOG file");
    notice.noRestartText = QStringLiteral("Do not restart now - I will restart later");
    // The first flag shows the keep-log box and the second hides the no-restart box, as the
    // isHidden checks below expect.
    notice.boxes = {true, false};
    return notice;
}

TEST(NoticeWindowTest, ShowsTheNoticeLaidOutInTwipsAndReportsItsBoxes) {
    NoticeWindow window(failedInstallNotice());
    auto* picture = window.findChild<QLabel*>(QStringLiteral("Picture1"));
    auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
    auto* ok = window.findChild<QPushButton*>(QStringLiteral("Command1"));
    auto* keepLog = window.findChild<QCheckBox*>(QStringLiteral("Check1"));
    auto* noRestart = window.findChild<QCheckBox*>(QStringLiteral("chkNotReboot"));
    ASSERT_TRUE(picture && label && ok && keepLog && noRestart);

    // The text is longer than 40 characters: the label is 6612 twips (441 pixels) wide and as
    // high as its text needs there. The rest follows from the design sizes in twips, 15 to the
    // pixel: a 240 margin, the 480 picture, the button 1215 x 375 centred 200 below the label,
    // the box 120 below the button, and the window ending 600 below the button.
    const int textHeight = label->heightForWidth(441);
    // This makes sure the label really takes at least one text line, so the offsets below are
    // measured from real content.
    ASSERT_GE(textHeight, label->fontMetrics().height());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Notice"));
    EXPECT_EQ(label->text(),
              QStringLiteral("Setup error: An error occurred while trying to install."));
    // A margin of 240 twips divided by 15 gives 16 px, and the 480-twip picture gives 32 px. The
    // label therefore starts at 16 + 32 + 16 = 64.
    EXPECT_EQ(picture->geometry(), QRect(16, 16, 32, 32));
    EXPECT_EQ(label->geometry(), QRect(64, 16, 441, textHeight));
    // The button is 1215 x 375 twips, which is 81 x 25 px. Centred in 521 px it sits at (521 - 81)
    // / 2 = 220. Its top is 16 + textHeight + 200/15, which rounds to 13, giving textHeight + 29.
    EXPECT_EQ(ok->geometry(), QRect(220, textHeight + 29, 81, 25));
    // The box is 120/15 = 8 px below the button: 29 + 25 + 8 = 62. Its width is 521 - 2 x 16 =
    // 489.
    EXPECT_EQ(keepLog->geometry(), QRect(16, textHeight + 62, 489, 17));
    // The width is 64 + 441 + 16 = 521. For the height, the button's bottom is textHeight + 54,
    // and 600/15 = 40 more gives textHeight + 94.
    EXPECT_EQ(window.size(), QSize(521, textHeight + 94));
    EXPECT_FALSE(keepLog->isHidden());
    EXPECT_TRUE(noRestart->isHidden());

    // The box starts unchecked, so a single click is what makes the answer report it checked.
    keepLog->click();
    ok->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(window.answer().keepLogChecked);
    EXPECT_FALSE(window.answer().noRestartChecked);
}

TEST(QuestionWindowTest, YesAcceptsNoAndClosingReject) {
    const Question question{QuestionKind::CreateDir,
                            QStringLiteral("Create Folder?"),
                            QStringLiteral("The folder you selected does not exist."),
                            QStringLiteral("Yes"),
                            QStringLiteral("No"),
                            true};
    {
        QuestionWindow window(question);
        auto* yes = window.findChild<QPushButton*>(QStringLiteral("Command1"));
        ASSERT_TRUE(yes);
        // Yes is the default button, so pressing Enter answers Yes.
        EXPECT_TRUE(yes->isDefault());
        yes->click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    {
        QuestionWindow window(question);
        window.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        EXPECT_EQ(window.result(), QDialog::Rejected);
    }
    {
        QuestionWindow window(question);
        window.show();
        // The result is set to Accepted first, so the check proves that close() itself turns it
        // into Rejected.
        window.setResult(QDialog::Accepted);
        window.close();
        EXPECT_EQ(window.result(), QDialog::Rejected) << "closing counts as No";
    }
}

} // namespace
