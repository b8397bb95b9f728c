/*
 * Tests the arithmetic of the notice window's layout and the notice and question paths of
 * InstallSession. noticeLayout places label, button and optional check boxes from a text and a
 * height-measuring callback, and twipsToPixels converts design units. The session tests drive
 * tell() and ask() through a scripted fake window and a restart that only counts requests, and
 * through a silent session that writes its message to a file.
 */
#include "platform/registry_store.h"
#include "setup/engine/install_session.h"
#include "setup/engine/notice.h"
#include "tests/setup/fake_installer_ui.h"
#include "tests/setup/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A label that needs two lines at the narrow width and one at the wide width.
int fakeLabelHeight(int width) {
    // Above 400 pixels the label takes one 15-pixel line; at or below it, two lines of 30 pixels
    // in all.
    return width > 400 ? 15 : 30;
}

TEST(NoticeLayoutTest, TwipsBecomePixelsAtFifteenPerPixel) {
    // Rounded to the nearest pixel at 15 twips each: 6612 / 15 = 440.8 gives 441, 200 / 15 = 13.3
    // gives 13, 7 / 15 = 0.47 gives 0 and 8 / 15 = 0.53 gives 1.
    EXPECT_EQ(twipsToPixels(6612), 441);
    EXPECT_EQ(twipsToPixels(200), 13);
    EXPECT_EQ(twipsToPixels(600), 40);
    EXPECT_EQ(twipsToPixels(7), 0);
    EXPECT_EQ(twipsToPixels(8), 1);
}

TEST(NoticeLayoutTest, LabelWidensPastFortyCharacters) {
    int askedWidth = 0;
    auto measure = [&askedWidth](int width) {
        askedWidth = width;
        return fakeLabelHeight(width);
    };
    // Forty characters keep the narrow width; the forty-first widens the label to 441 pixels, and
    // the measure is taken at the width the layout then uses.
    const NoticeLayout narrow = noticeLayout(QString(40, QLatin1Char('x')), {}, measure);
    EXPECT_EQ(askedWidth, narrow.label.width());
    const NoticeLayout wide = noticeLayout(QString(41, QLatin1Char('x')), {}, measure);
    EXPECT_EQ(askedWidth, 441);
    EXPECT_EQ(wide.label.width(), 441);
    EXPECT_LT(narrow.label.width(), 441);
    EXPECT_EQ(wide.label.height(), 15);
    EXPECT_EQ(narrow.label.height(), 30);
    EXPECT_GT(wide.windowWidth, narrow.windowWidth);
    EXPECT_LE(wide.label.right(), wide.windowWidth);
}

TEST(NoticeLayoutTest, ButtonBelowLabelCentredAndWindowEndsBelowIt) {
    for (int height : {13, 15, 120, 333}) {
        const NoticeLayout layout =
            noticeLayout(QStringLiteral("short"), {}, [height](int) { return height; });
        SCOPED_TRACE(height);
        EXPECT_EQ(layout.label.height(), height);
        // The 13-pixel gap and the 40-pixel bottom margin equal twipsToPixels(200) and
        // twipsToPixels(600); the centring allows one pixel of rounding.
        EXPECT_EQ(layout.button.top() - (layout.label.top() + layout.label.height()), 13);
        EXPECT_LE(std::abs(layout.button.left() * 2 + layout.button.width() - layout.windowWidth),
                  1);
        EXPECT_EQ(layout.windowHeight - (layout.button.top() + layout.button.height()), 40);
        EXPECT_TRUE(layout.keepLogBox.isEmpty());
        EXPECT_TRUE(layout.noRestartBox.isEmpty());
    }
}

TEST(NoticeLayoutTest, CheckBoxesLieBelowTheButtonInsideTheWindow) {
    const NoticeLayout none = noticeLayout(QStringLiteral("text"), {}, fakeLabelHeight);
    // NoticeBoxes lists the keep-log box first and the no-restart box second, as the rectangles
    // checked for each show.
    const NoticeLayout one = noticeLayout(QStringLiteral("text"), {true, false}, fakeLabelHeight);
    EXPECT_GT(one.keepLogBox.top(), one.button.bottom());
    EXPECT_LE(one.keepLogBox.bottom(), one.windowHeight);
    EXPECT_EQ(one.windowHeight, none.windowHeight) << "one box fits the bottom margin";

    const NoticeLayout two = noticeLayout(QStringLiteral("text"), {true, true}, fakeLabelHeight);
    EXPECT_GT(two.noRestartBox.top(), two.keepLogBox.bottom());
    EXPECT_LT(two.noRestartBox.bottom(), two.windowHeight);
    // The second box no longer fits the bottom margin, so the window grows.
    EXPECT_GT(two.windowHeight, none.windowHeight);
}

// A session over the built-in texts, a scripted window and a restart that only counts.
class SessionNoticeTest : public testing::Test {
protected:
    // The registry hives and the session's files live in this folder, so no test can run without
    // it.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString readSilentFile() const {
        QFile file(folder_.filePath(QStringLiteral("ostrelreturnerror.dat")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    RunPlaces places() const { return {folder_.path(), folder_.path(), QString(), QString()}; }
    // No window object is passed, so these tests show the silent paths never reach one.
    InstallSession silentSession() {
        InstallSession silent(strings_, registry_, restart_, places(), nullptr);
        silent.mode.ui = UiMode::Silent;
        return silent;
    }

    // Members are built in declaration order: folder_ must come before registry_ and session_,
    // whose initialisers use its path, and session_ after everything it is given.
    QTemporaryDir folder_;
    StringTable strings_ = StringTable::builtIn();
    RegistryStore registry_{RegistryHivePaths{folder_.filePath(QStringLiteral("machine.reg")),
                                              folder_.filePath(QStringLiteral("users.reg")),
                                              folder_.filePath(QStringLiteral("user.reg"))}};
    FakeInstallerUi ui_;
    FakeRestart restart_;
    InstallSession session_{strings_, registry_, restart_, places(), &ui_};
};

TEST_F(SessionNoticeTest, TitleIsTheCaptionTitleOnceThenRowTwentyTwo) {
    // Base 400 is the German block; the caption title is used for the first notice and then
    // cleared, so the second takes row 22.
    session_.language.base = 400;
    session_.message.title = QStringLiteral("Tallyhour 1.3.9.49");
    session_.tell(QStringLiteral("first"));
    session_.tell(QStringLiteral("second"));
    ASSERT_EQ(ui_.notices.size(), 2);
    EXPECT_EQ(ui_.notices[0].title, QStringLiteral("Tallyhour 1.3.9.49"));
    EXPECT_EQ(ui_.notices[0].text, QStringLiteral("first"));
    EXPECT_EQ(ui_.notices[1].title, QStringLiteral("Hinweis"));
    EXPECT_EQ(ui_.notices[1].okText, QStringLiteral("OK"));
    EXPECT_EQ(ui_.notices[1].keepLogText,
              QStringLiteral("Installations-LOG-Datei nicht entfernen"));
    EXPECT_EQ(ui_.notices[1].noRestartText,
              QStringLiteral("Jetzt nicht neu starten - ich starte später neu"));
}

// boxes are the boxes shown, answer the states the window returns for them, and logWritable and
// restarts the expected results.
struct CloseCase {
    const char* name;
    NoticeBoxes boxes;
    NoticeAnswer answer;
    bool logWritable;
    int restarts;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class NoticeCloseTest : public SessionNoticeTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(NoticeCloseTest, UncheckedVisibleBoxesAct) {
    const CloseCase& c = GetParam();
    const QString log = folder_.filePath(QStringLiteral("Install Log-Tallyhour.txt"));
    {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The log starts read-only; only an unchecked, visible keep-log box makes it writable again.
    ASSERT_TRUE(QFile::setPermissions(log, QFile::ReadOwner | QFile::ReadGroup));
    session_.files.installLog = log;
    ui_.noticeAnswer = c.answer;

    session_.tell(QStringLiteral("ERROR"), {}, c.boxes);

    EXPECT_EQ(bool(QFile::permissions(log) & QFile::WriteOwner), c.logWritable);
    // A restart is requested only when the no-restart box is shown and left unchecked; its success
    // leaves the exit code at Success.
    EXPECT_EQ(restart_.requests, c.restarts);
    EXPECT_EQ(session_.exitCode, ExitCode::Success);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, NoticeCloseTest,
    testing::Values(CloseCase{"no_boxes", {false, false}, {false, false}, false, 0},
                    CloseCase{"keep_log_unchecked", {true, false}, {false, false}, true, 0},
                    CloseCase{"keep_log_checked", {true, false}, {true, false}, false, 0},
                    CloseCase{"no_restart_unchecked", {false, true}, {false, false}, false, 1},
                    CloseCase{"no_restart_checked", {false, true}, {false, true}, false, 0},
                    CloseCase{"both_unchecked", {true, true}, {false, false}, true, 1}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(SessionNoticeTest, FailedRestartLeavesTheRestartPending) {
    restart_.fails = true;
    session_.tell(QStringLiteral("The patch needs a restart."), {}, {false, true});
    EXPECT_EQ(restart_.requests, 1);
    // The refused restart still counts as one request and turns the exit code into
    // RestartRequired.
    EXPECT_EQ(session_.exitCode, ExitCode::RestartRequired);
}

TEST_F(SessionNoticeTest, SilentRunWritesTheShortFormAndNeedsNoWindow) {
    InstallSession silent = silentSession();
    silent.message.title = QStringLiteral("Title");
    silent.tell(QStringLiteral("A long message for the window."), QStringLiteral("Short."),
                {true, true});
    // The short form is written with a newline and the caption title is cleared; the second
    // message, with no short form, replaces the file's content with its full text.
    EXPECT_EQ(readSilentFile(), QStringLiteral("Short.\n"));
    EXPECT_EQ(restart_.requests, 0) << "no window, so no box was left unchecked";
    EXPECT_TRUE(silent.message.title.isEmpty());

    silent.tell(QStringLiteral("Second message"));
    EXPECT_EQ(readSilentFile(), QStringLiteral("Second message\n"));
}

TEST_F(SessionNoticeTest, QuestionsGoToTheWindowOrTakeTheSilentAnswer) {
    // Base 200 is the French block, whose texts put a no-break space before each question mark.
    session_.language.base = 200;
    const Question question = session_.createDirQuestion();
    EXPECT_EQ(question.kind, QuestionKind::CreateDir);
    EXPECT_EQ(question.title, QStringLiteral("Créer le dossier\u00A0?"));
    EXPECT_EQ(question.text, QStringLiteral("Le dossier sélectionné n'existe pas.  Voulez-vous "
                                            "créer ce dossier et y installer le programme\u00A0?"));
    EXPECT_EQ(question.yesText, QStringLiteral("Oui"));
    EXPECT_EQ(question.noText, QStringLiteral("Non"));

    ui_.answerYes = false;
    EXPECT_FALSE(session_.ask(question));
    ui_.answerYes = true;
    EXPECT_TRUE(session_.ask(question));
    // Each ask goes to the fake window, which returns answerYes; a silent session returns the
    // question's silentAnswer, true as created and false once changed.
    EXPECT_EQ(ui_.questions.size(), 2);

    InstallSession silent = silentSession();
    EXPECT_TRUE(silent.ask(question));
    Question refused = question;
    refused.silentAnswer = false;
    EXPECT_FALSE(silent.ask(refused));
}

} // namespace
