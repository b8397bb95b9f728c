// Runs the built program in a private program folder and HOME, ends its session with SIGTERM as
// a desktop logout would, and reads the stored record back from the log database file.
#include "platform/identity.h"
#include "tallyhour/recorder/grid_text_file.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/scrambler.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SessionEnd, SigtermStoresTheRunningSessionAsAnAutomaticRecord) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/program/");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/home")));
    const QString program = folder + QStringLiteral("tallyhour");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALLYHOUR_PROGRAM), program));
    // The program folder is known already, so no location warning waits for an answer.
    {
        QFile ini(folder + QStringLiteral("tallyhour.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Settings]\nAppDir=" + folder.toUtf8() + "\nConfirmExit=0\n");
    }

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path() + QStringLiteral("/home"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));

    // Wait for the start sequence: its third start-log save.
    QDeadlineTimer deadline(30000);
    while (!readAll(folder + QStringLiteral("log.ini")).contains("logs.third.save") &&
           !deadline.hasExpired()) {
        QThread::msleep(100);
    }
    ASSERT_TRUE(readAll(folder + QStringLiteral("log.ini")).contains("logs.third.save"))
        << readAll(folder + QStringLiteral("log.ini")).toStdString();
    QThread::sleep(1);

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);

    QByteArray bytes = readAll(folder + QStringLiteral("default.tly"));
    scramble(bytes);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString plain = folder + QStringLiteral("plain.txt");
    {
        QFile out(plain);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    Table records(logRecordColumns());
    loadGridText(records, plain);
    ASSERT_EQ(records.rowCount(), 1);
    EXPECT_EQ(records.cell(FieldUsername, 0), currentUserName());
    EXPECT_TRUE(records.checked(FieldAuto, 0));
    EXPECT_FALSE(records.cell(FieldStart, 0).isEmpty());
    EXPECT_FALSE(records.cell(FieldEnd, 0).isEmpty());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("temp.tly")));
}

} // namespace
