// The built program run from a program folder its user cannot write, as after a machine-wide
// install: it keeps its data files in the user's data folder and stores the session there.
#include "tests/support/program_run.h"
#include "tests/support/stored_log.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The execute bits let nobody pass through the folder on the way to the home below it, without
// being able to list or write it.
bool addTraverseForAll(const QString& folder) {
    return QFile::setPermissions(folder,
                                 QFile::permissions(folder) | QFile::ExeGroup | QFile::ExeOther);
}

// Hands the whole home tree to nobody, so the program run as that user can write its data there.
// Returns false when chown cannot run, does not finish or exits with an error.
bool giveToNobody(const QString& folder) {
    QProcess chown;
    chown.start(QStringLiteral("chown"),
                {QStringLiteral("-R"), QStringLiteral("nobody:nogroup"), folder});
    return chown.waitForFinished() && chown.exitStatus() == QProcess::NormalExit &&
           chown.exitCode() == 0;
}

TEST(ReadOnlyProgramFolder, DataFilesGoToTheUsersDataFolderAndTheSessionIsStored) {
    support::ProgramRun run(QStringLiteral(TALLYHOUR_PROGRAM));
    ASSERT_TRUE(run.isReady());
    const QString base = QDir::cleanPath(run.folder() + QStringLiteral(".."));
    const QString home = base + QStringLiteral("/user");
    const QString data = home + QStringLiteral("/.local/share/tallyhour/");
    // Each folder the XDG variables below point at is made before the start, so the program finds
    // it in place under the test's home.
    const QStringList userFolders{
        home + QStringLiteral("/.config"),      data,
        home + QStringLiteral("/.local/state"), home + QStringLiteral("/.cache"),
        home + QStringLiteral("/tmp"),          home + QStringLiteral("/runtime")};
    for (const QString& folder : userFolders) {
        ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    }
    // The runtime folder is left to its owner alone, as the XDG rules require of it.
    ASSERT_TRUE(QFile::setPermissions(home + QStringLiteral("/runtime"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcessEnvironment& environment = run.environment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), userFolders[0]);
    // The data folder used in this test, ending in "tallyhour", sits under this one.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), userFolders[2]);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), userFolders[3]);
    environment.insert(QStringLiteral("TMPDIR"), userFolders[4]);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), userFolders[5]);
    // Known to the settings: no location notice waits for an answer.
    QFile settings(data + QStringLiteral("tallyhour.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Settings]\nAppDir=" + run.folder().toUtf8() + "\nConfirmExit=0\n");
    settings.close();

    if (geteuid() == 0) {
        // Root writes into any folder: the program runs as a user without rights instead.
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty()) {
            GTEST_SKIP() << "running as root without setpriv: no user to run the program as";
        }
        // Both the sandbox and the folder above home need traverse rights, or nobody could not
        // reach home at all.
        ASSERT_TRUE(addTraverseForAll(support::sandbox()));
        ASSERT_TRUE(addTraverseForAll(base));
        ASSERT_TRUE(giveToNobody(home));
        // The program is started through setpriv as nobody, with no supplementary groups, so none
        // of root's group rights reach it.
        run.setLauncher({setpriv, QStringLiteral("--reuid=nobody"),
                         QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
                         QStringLiteral("--")});
    }
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // This is set after the settings are written and before the start. No one gets a write bit,
    // while read and execute stay so the program file can still run.
    ASSERT_TRUE(QFile::setPermissions(run.folder(), readOnly));

    ASSERT_TRUE(run.start());
    QFile startLog(data + QStringLiteral("log.ini"));
    ASSERT_TRUE(support::waitUntil(
        [&] {
            // The start log appears only in the data folder and may not exist yet. Each poll opens
            // it afresh and closes it, so the next poll reads it from the beginning.
            if (!startLog.open(QIODevice::ReadOnly)) {
                return false;
            }
            const bool third = startLog.readAll().contains("logs.third.save");
            startLog.close();
            return third;
        },
        30s))
        << run.output().toStdString();
    ASSERT_TRUE(support::waitUntil([&] { return run.catchesSignal(SIGTERM); }, 30s));
    ASSERT_TRUE(run.sendSignal(SIGTERM));
    ASSERT_TRUE(run.waitForExit(30s)) << run.output().toStdString();
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process().exitCode(), 0) << run.output().toStdString();

    // Hidden entries are listed too, so a lock, log or settings file left in the program folder
    // would show here. Only the program file may remain.
    EXPECT_EQ(QDir(run.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("tallyhour")});
    // The log is read back through the run's program folder, which the test may write again.
    ASSERT_TRUE(QFile::setPermissions(run.folder(), readOnly | QFile::WriteOwner));
    // QFile::copy fails when the target exists; the listing above showed there is none.
    ASSERT_TRUE(QFile::copy(data + QStringLiteral("default.tly"),
                            run.filePath(QStringLiteral("default.tly"))));
    const QStringList records = support::storedLogLines(run);
    ASSERT_EQ(records.size(), 1) << run.output().toStdString();
    EXPECT_EQ(records.front().split(u',').value(8), "True") << "automatic";
    if (geteuid() == 0) {
        // Field 4 holds the user name, which is nobody, not root, when the program was started
        // through setpriv.
        EXPECT_EQ(records.front().split(u',').value(4), "nobody") << "the user it ran as";
    }
}

} // namespace
