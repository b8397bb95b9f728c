// The marks a run leaves for the next start on the same folder: a run of the built program
// killed while it counts, whose next start asks about the unfinished session, and marks that no
// longer read as dates. Prompts are answered on a private X display; the record stored at the
// end of the next run shows what became of the session.
#include "tests/support/program_on_display.h"
#include "tests/support/stored_log.h"
#include "tests/support/wait.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace std::chrono_literals;

// Prompts carry the program's name as their title; the main window's caption has more.
const QString kPromptTitle = QStringLiteral("^Tallyhour$");

QDateTime momentOf(const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A settings value of the run as the file holds it; empty when the key is missing.
QString setting(const support::ProgramRun& run, const QString& key) {
    const QRegularExpression line(QStringLiteral("^%1=(.*?)\\r?$").arg(key),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(run.readFile(QStringLiteral("tallyhour.ini")))).captured(1);
}

bool startLogHas(const support::ProgramRun& run, const char* tag) {
    return run.readFile(QStringLiteral("log.ini")).contains(tag);
}

// Starts the run on the display and waits until the session counts.
void startCounting(support::ProgramRun& run) {
    // A fresh start log, so that the tags waited for are this run's.
    QFile::remove(run.filePath(QStringLiteral("log.ini")));
    ASSERT_FALSE(QFile::exists(run.filePath(QStringLiteral("log.ini"))));
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(support::waitUntil([&] { return startLogHas(run, "logs.third.save"); }, 30s))
        << run.output().toStdString();
}

// Waits for the one prompt of the run, answers it with the key and waits until it is gone and
// the pre-save step is over.
void answerPrompt(const support::PrivateDisplay& display, const support::ProgramRun& run,
                  const QString& key) {
    QStringList prompts;
    ASSERT_TRUE(support::waitUntil(
        [&] {
            prompts = display.visibleWindows(kPromptTitle);
            return !prompts.isEmpty();
        },
        30s, 100ms))
        << "no prompt shown; " << run.output().toStdString();
    ASSERT_EQ(prompts.size(), 1);
    ASSERT_TRUE(display.pressKey(prompts.front(), key));
    ASSERT_TRUE(support::waitUntil([&] { return display.visibleWindows(kPromptTitle).isEmpty(); },
                                   30s, 100ms))
        << "the prompt stayed open";
    ASSERT_TRUE(support::waitUntil([&] { return startLogHas(run, "logs.fourth.save"); }, 30s))
        << run.readFile(QStringLiteral("log.ini")).toStdString();
}

// Ends the session as a desktop logout does and returns the stored records.
QStringList endSession(support::ProgramRun& run) {
    EXPECT_TRUE(support::waitUntil([&] { return run.catchesSignal(SIGTERM); }, 30s));
    EXPECT_TRUE(run.sendSignal(SIGTERM));
    EXPECT_TRUE(run.waitForExit(30s)) << run.output().toStdString();
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process().exitCode(), 0) << run.output().toStdString();
    return support::storedLogLines(run);
}

struct Answer {
    const char* name;
    QString key;
    bool continues;
};

void PrintTo(const Answer& answer, std::ostream* out) {
    *out << answer.name;
}

class KilledSession : public support::ProgramOnDisplay<testing::TestWithParam<Answer>> {};

TEST_P(KilledSession, TheNextStartOffersItAndStoresOneRecordAsAnswered) {

    const QDateTime firstLaunch = QDateTime::currentDateTime().addSecs(-1);
    startCounting(run);
    ASSERT_TRUE(support::waitUntil([&] { return startLogHas(run, "logs.fourth.save"); }, 30s));
    const QString firstStart = setting(run, QStringLiteral("PreSave"));
    ASSERT_LE(firstLaunch, momentOf(firstStart)) << firstStart.toStdString();
    ASSERT_TRUE(display.visibleWindows(kPromptTitle).isEmpty()) << "a prompt without a mark";
    ASSERT_TRUE(run.sendSignal(SIGKILL));
    ASSERT_TRUE(run.waitForExit(30s));
    ASSERT_EQ(run.readFile(QStringLiteral("default.tly")).size(), 2) << "a log with no record";

    const QDateTime secondLaunch = QDateTime::currentDateTime().addSecs(-1);
    startCounting(run);
    answerPrompt(display, run, GetParam().key);
    const QString mark = setting(run, QStringLiteral("PreSave"));
    if (GetParam().continues) {
        EXPECT_EQ(mark, firstStart);
    } else {
        EXPECT_LE(secondLaunch, momentOf(mark)) << mark.toStdString();
    }

    const QStringList records = endSession(run);
    ASSERT_EQ(records.size(), 1) << records.join(u'\n').toStdString();
    const QStringList fields = records.front().split(u',');
    ASSERT_EQ(fields.size(), 15) << records.front().toStdString();
    const QDateTime start = momentOf(fields[0]);
    const QDateTime end = momentOf(fields[1]);
    ASSERT_TRUE(start.isValid() && end.isValid()) << records.front().toStdString();
    if (GetParam().continues) {
        EXPECT_EQ(fields[0], firstStart);
        EXPECT_EQ(fields[7], "True") << "modified";
    } else {
        EXPECT_LE(secondLaunch, start);
        EXPECT_EQ(fields[7], "False") << "modified";
    }
    // The whole span counts, the time the program was not running included; the total is that
    // of the last tick, up to a second before the end.
    const qint64 total = QTime(0, 0).secsTo(QTime::fromString(fields[2], u"HH:mm:ss"));
    EXPECT_LE(total, start.secsTo(end)) << records.front().toStdString();
    EXPECT_GE(total, start.secsTo(end) - 1) << records.front().toStdString();
    EXPECT_EQ(fields[8], "True") << "automatic";
    EXPECT_EQ(setting(run, QStringLiteral("PreSave")), "");
}

INSTANTIATE_TEST_SUITE_P(Answers, KilledSession,
                         testing::Values(Answer{"Yes", QStringLiteral("Return"), true},
                                         Answer{"No", QStringLiteral("Escape"), false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadMark {
    const char* name;
    QByteArray line;
    // An unreadable unfinished-session mark is reported in an error box.
    bool reported;
};

void PrintTo(const BadMark& mark, std::ostream* out) {
    *out << mark.name;
}

class BadMarkAtStart : public support::ProgramOnDisplay<testing::TestWithParam<BadMark>> {};

TEST_P(BadMarkAtStart, TheSessionCountsAndIsStoredWithItsOwnStart) {
    ASSERT_TRUE(run.writeFile(QStringLiteral("tallyhour.ini"),
                              run.readFile(QStringLiteral("tallyhour.ini")) + GetParam().line));

    const QDateTime launch = QDateTime::currentDateTime().addSecs(-1);
    startCounting(run);
    if (GetParam().reported) {
        answerPrompt(display, run, QStringLiteral("Return"));
    } else {
        ASSERT_TRUE(support::waitUntil([&] { return startLogHas(run, "logs.fourth.save"); }, 30s));
        EXPECT_TRUE(display.visibleWindows(kPromptTitle).isEmpty());
    }
    const QString mark = setting(run, QStringLiteral("PreSave"));
    EXPECT_LE(launch, momentOf(mark)) << "the running session is marked: " << mark.toStdString();

    const QStringList records = endSession(run);
    ASSERT_EQ(records.size(), 1) << records.join(u'\n').toStdString();
    const QStringList fields = records.front().split(u',');
    ASSERT_EQ(fields.size(), 15) << records.front().toStdString();
    EXPECT_LE(launch, momentOf(fields[0])) << records.front().toStdString();
    EXPECT_EQ(fields[7], "False") << "modified";
    EXPECT_EQ(setting(run, QStringLiteral("PreSave")), "");
    EXPECT_EQ(setting(run, QStringLiteral("LastDate")),
              QDate::currentDate().toString(u"yyyy-MM-dd"));
}

INSTANTIATE_TEST_SUITE_P(
    Marks, BadMarkAtStart,
    testing::Values(BadMark{"PreSaveEditedByHand", "PreSave=this morning\n", true},
                    BadMark{"PreSaveOfAnotherRegion", "PreSave=13.12.2026 07:00:00\n", true},
                    BadMark{"LastDateEditedByHand", "LastDate=last week\n", false},
                    BadMark{"LastDateOfAnotherRegion", "LastDate=13.12.2026\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
