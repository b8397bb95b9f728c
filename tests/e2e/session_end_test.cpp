// Runs the built program in a private program folder, ends its session with SIGTERM as a desktop
// logout would, and reads the stored record back from the log database file.
#include "platform/identity.h"
#include "tallyhour/recorder/grid_text_file.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/scrambler.h"
#include "tests/support/program_run.h"
#include "tests/support/wait.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace std::chrono_literals;

TEST(SessionEnd, SigtermStoresTheRunningSessionAsAnAutomaticRecord) {
    support::ProgramRun run(QStringLiteral(TALLYHOUR_PROGRAM));
    ASSERT_TRUE(run.isReady());
    // The program folder is known already, so no location warning waits for an answer.
    ASSERT_TRUE(run.writeFile(QStringLiteral("tallyhour.ini"),
                              "[Settings]\nAppDir=" + run.folder().toUtf8() + "\nConfirmExit=0\n"));
    ASSERT_TRUE(run.start());

    // The start sequence ends with its third start-log save; signal handling is set up after it.
    ASSERT_TRUE(support::waitUntil(
        [&] { return run.readFile(QStringLiteral("log.ini")).contains("logs.third.save"); }, 30s))
        << run.readFile(QStringLiteral("log.ini")).toStdString() << run.output().toStdString();
    ASSERT_TRUE(support::waitUntil([&] { return run.catchesSignal(SIGTERM); }, 30s))
        << run.output().toStdString();

    ASSERT_TRUE(run.sendSignal(SIGTERM));
    ASSERT_TRUE(run.waitForExit(15s)) << run.output().toStdString();
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process().exitCode(), 0) << run.output().toStdString();

    QByteArray bytes = run.readFile(QStringLiteral("default.tly"));
    scramble(bytes);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    ASSERT_TRUE(run.writeFile(QStringLiteral("plain.txt"), bytes));
    Table records(logRecordColumns());
    loadGridText(records, run.filePath(QStringLiteral("plain.txt")));
    ASSERT_EQ(records.rowCount(), 1);
    EXPECT_EQ(records.cell(FieldUsername, 0), currentUserName());
    EXPECT_TRUE(records.checked(FieldAuto, 0));
    EXPECT_FALSE(records.cell(FieldStart, 0).isEmpty());
    EXPECT_FALSE(records.cell(FieldEnd, 0).isEmpty());
    EXPECT_FALSE(QFile::exists(run.filePath(QStringLiteral("temp.tly"))));
}

} // namespace
