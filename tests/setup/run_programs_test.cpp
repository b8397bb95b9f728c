// The programs run at the end of the install: started, waited for, or opened, as the file and
// "<NOWAIT>" say, and each outcome in the log.
#include "setup/engine/install_log.h"
#include "setup/engine/run_programs.h"
#include "tests/setup/fake_program_runner.h"
#include "tests/setup/setup_run_fixture.h"

#include <QRegularExpression>
#include <QStandardPaths>

namespace {

class RunProgramsTest : public SetupRunTest {
protected:
    // The fake runner is handed to the session before any file exists. "tool" and "crashes" are
    // empty files with the owner's execute bit, which is enough for them to count as programs;
    // readme.txt gets no such bit, which is what sends the Document case to the launcher to be
    // opened.
    void SetUp() override {
        SetupRunTest::SetUp();
        session_.setPrograms(programs_);
        session_.program.path = folder_.filePath(QStringLiteral("opt/Tool"));
        ASSERT_TRUE(QDir().mkpath(session_.program.path));
        makeProgram(QStringLiteral("opt/Tool/tool"));
        makeProgram(QStringLiteral("opt/Tool/crashes"));
        QFile readme(folder_.filePath(QStringLiteral("opt/Tool/readme.txt")));
        ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
        programs_.actions[QStringLiteral("tool")] = [](const FakeProgramRunner::Call&) {
            return std::optional<int>(1); // its exit code is its own business
        };
        // An empty optional is how the fake reports a program that ended without an exit code; the
        // Crashed case expects that line to be logged as failed.
        programs_.actions[QStringLiteral("crashes")] = [](const FakeProgramRunner::Call&) {
            return std::optional<int>();
        };
    }
    // A failed ASSERT here only leaves this helper, not the test, so a missing file shows up later
    // as a failed expectation.
    void makeProgram(const QString& relative) {
        QFile file(folder_.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    // Runs the lines; the log's lines after its header.
    QStringList run(const QList<RunProgram>& lines) {
        session_.description.runPrograms = lines;
        // The log must be opened, which creates its file, before the file can be opened for
        // reading; the read handle is taken before the run, and readAll afterwards sees everything
        // the run wrote.
        InstallLog log(clock_);
        EXPECT_TRUE(log.open(session_));
        QFile file(log.path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        runInstallPrograms(session_, log);
        const QString text = QString::fromUtf8(file.readAll());
        // Strips a trailing space and parenthesized date and time from each line, so the expected
        // lines do not depend on the clock.
        static const QRegularExpression stamp(
            QStringLiteral(" \\(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\)$"));
        QStringList found;
        for (QString line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            found << line.remove(stamp).trimmed();
        return found;
    }
    QString tool() const { return folder_.filePath(QStringLiteral("opt/Tool/tool")); }

    FakeProgramRunner programs_;
};

// <PROGRAMFOLDER> is replaced by the program path: the log keeps the backslash as written, while
// the call reaches the file tool() names; the quoted "a b" arrives as one argument, and a
// waited-for program goes through programs_, never the launcher.
TEST_F(RunProgramsTest, WaitsForAProgramWithItsArgumentsInItsFolder) {
    const QStringList log = run({{QStringLiteral("<PROGRAMFOLDER>\\tool --first \"a b\""), false}});
    ASSERT_EQ(programs_.calls.size(), 1);
    EXPECT_EQ(programs_.calls[0].program, tool());
    EXPECT_EQ(programs_.calls[0].arguments, (QStringList{"--first", "a b"}));
    EXPECT_EQ(programs_.calls[0].workingFolder, session_.program.path);
    EXPECT_TRUE(launcher_.started.isEmpty());
    EXPECT_EQ(log, (QStringList{QStringLiteral("- RUN PROGRAM: ") + session_.program.path +
                                    QStringLiteral("\\tool --first \"a b\""),
                                QStringLiteral("- RUN PROGRAM SUCCESSFUL")}));
}

// One line of the install description, paired with the counts and the opened file each
// collaborator should record for it.
struct OutcomeCase {
    const char* name;
    RunProgram line;
    int waited;     // programs waited for
    int started;    // programs started without waiting
    QString opened; // the file opened, relative to the test folder; empty: none
    bool successful;
};

class RunProgramOutcome : public RunProgramsTest,
                          public testing::WithParamInterface<OutcomeCase> {};

// What cannot run is logged as failed and the next line still runs.
TEST_P(RunProgramOutcome, IsLoggedAndTheNextLineRuns) {
    const QStringList log =
        run({GetParam().line, {QStringLiteral("<PROGRAMFOLDER>\\tool --next"), false}});
    // Two lines for the case's own line and two for the trailing "--next" line; a different count
    // means one of them was skipped or logged twice.
    ASSERT_EQ(log.size(), 4) << log.join(u'|').toStdString();
    EXPECT_EQ(log[1], GetParam().successful ? QStringLiteral("- RUN PROGRAM SUCCESSFUL")
                                            : QStringLiteral("- RUN PROGRAM FAILED!"));
    EXPECT_TRUE(log[0].startsWith(GetParam().line.noWait
                                      ? QStringLiteral("- RUN PROGRAM (NO WAIT): ")
                                      : QStringLiteral("- RUN PROGRAM: ")));
    ASSERT_FALSE(programs_.calls.isEmpty());
    EXPECT_EQ(programs_.calls.last().arguments, QStringList{QStringLiteral("--next")});
    // The trailing "--next" line is always the last call, so the calls before it are the case's
    // waited-for programs.
    EXPECT_EQ(programs_.calls.size() - 1, GetParam().waited);
    EXPECT_EQ(launcher_.started.size(), GetParam().started);
    const QList<QUrl> opened =
        GetParam().opened.isEmpty()
            ? QList<QUrl>()
            : QList<QUrl>{QUrl::fromLocalFile(folder_.filePath(GetParam().opened))};
    EXPECT_EQ(launcher_.opened, opened);
}

// NoWait goes to the launcher as started, Document is opened as a local file URL, Crashed is
// waited for and still fails, and Missing and TokenNotFound never reach either collaborator.
INSTANTIATE_TEST_SUITE_P(
    Lines, RunProgramOutcome,
    testing::Values(
        OutcomeCase{"NoWait", {QStringLiteral("<PROGRAMFOLDER>\\tool"), true}, 0, 1, {}, true},
        // Not runnable: opened like a document, whatever "<NOWAIT>" says.
        OutcomeCase{"Document",
                    {QStringLiteral("<PROGRAMFOLDER>\\readme.txt"), false},
                    0,
                    0,
                    QStringLiteral("opt/Tool/readme.txt"),
                    true},
        OutcomeCase{"Missing", {QStringLiteral("<PROGRAMFOLDER>\\gone"), false}, 0, 0, {}, false},
        OutcomeCase{
            "Crashed", {QStringLiteral("<PROGRAMFOLDER>\\crashes"), false}, 1, 0, {}, false},
        OutcomeCase{
            "TokenNotFound", {QStringLiteral("<%NOSUCHVARIABLE%>\\tool"), false}, 0, 0, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A bare program name is looked up on the search path.
TEST_F(RunProgramsTest, FindsABareNameOnTheSearchPath) {
    // Only the first word is looked up, through QStandardPaths::findExecutable; the rest of the
    // line becomes the arguments.
    run({{QStringLiteral("sh -c exit"), false}});
    ASSERT_EQ(programs_.calls.size(), 1);
    EXPECT_EQ(programs_.calls[0].program, QStandardPaths::findExecutable(QStringLiteral("sh")));
    EXPECT_EQ(programs_.calls[0].arguments, (QStringList{"-c", "exit"}));
}

} // namespace
