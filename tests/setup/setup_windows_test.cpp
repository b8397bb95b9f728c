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
    notice.boxes = {true, false};
    return notice;
}

TEST(NoticeWindowTest, ShowsTheLaidOutNoticeAndReportsItsBoxes) {
    NoticeWindow window(failedInstallNotice());
    auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
    auto* ok = window.findChild<QPushButton*>(QStringLiteral("Command1"));
    auto* keepLog = window.findChild<QCheckBox*>(QStringLiteral("Check1"));
    auto* noRestart = window.findChild<QCheckBox*>(QStringLiteral("chkNotReboot"));
    ASSERT_TRUE(label && ok && keepLog && noRestart);

    const NoticeLayout layout = noticeLayout(failedInstallNotice().text, {true, false},
                                             [label](int w) { return label->heightForWidth(w); });
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Notice"));
    EXPECT_EQ(window.size(), QSize(layout.windowWidth, layout.windowHeight));
    EXPECT_EQ(label->geometry(), layout.label);
    EXPECT_EQ(ok->geometry(), layout.button);
    EXPECT_FALSE(keepLog->isHidden());
    EXPECT_TRUE(noRestart->isHidden());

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
        window.setResult(QDialog::Accepted);
        window.close();
        EXPECT_EQ(window.result(), QDialog::Rejected) << "closing counts as No";
    }
}

} // namespace
