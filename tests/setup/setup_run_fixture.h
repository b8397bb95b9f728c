/*
 * Provides SetupRunTest, a fixture for running the setup engine in process over one temporary
 * folder. That folder is passed as both of the first two places and also holds the hives, a
 * payload-less setup program, opt and state. SetUp makes opt, remembers the current folder for
 * TearDown, attaches the fakes to the session and writes the program file. Tests add files with
 * makeFile or writeDescription, switch modes with makeSilent, and read the silent error file back
 * from the same folder.
 */
#pragma once

#include "platform/registry_store.h"
#include "setup/engine/install_session.h"
#include "setup/engine/setup_run.h"
#include "tests/setup/fake_host_facts.h"
#include "tests/setup/fake_installer_ui.h"
#include "tests/support/fake_clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A run over the built-in texts with scripted windows, in a folder of its own that holds the
// source folder, the temp folder, the registry hives, a setup program without a payload, the
// Program Files folder "opt" and the user's state folder "state" (made when first used).
class SetupRunTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("opt")));
        // Runs change the process's current folder (the start step enters the source folder), so
        // TearDown restores this one for later tests.
        previousFolder_ = QDir::currentPath();
        session_.setHost(host_);
        session_.setLauncher(launcher_);
        session_.setClock(clock_);
        session_.setWaiter(waiter_);
        QFile program(session_.places.programFile);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("\x7F"
                      "ELF setup without a payload");
    }
    void TearDown() override { QDir::setCurrent(previousFolder_); }

    QString makeFile(const QString& name) {
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }
    QString readSilentFile() const {
        QFile file(folder_.filePath(QStringLiteral("ostrelreturnerror.dat")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void makeSilent() { session_.mode = {UiMode::Silent, Switches(QStringLiteral("/SILENT"))}; }
    void writeDescription(const QByteArray& programInfo, const QByteArray& more = {}) {
        QFile description(folder_.filePath(QStringLiteral("Ostrelset.dat")));
        ASSERT_TRUE(description.open(QIODevice::WriteOnly));
        description.write("<PROGRAMINFO>\n" + programInfo +
                          "\n</PROGRAMINFO>\n<INSTALL>\napp <TO> <PROGRAMFOLDER>\n</INSTALL>\n" +
                          more);
        makeFile(QStringLiteral("bp-ostrelsetflag.dat")); // lets a program without payload read it
        makeFile(QStringLiteral("app"));
    }

    QTemporaryDir folder_;
    QString previousFolder_;
    StringTable strings_ = StringTable::builtIn();
    RegistryStore registry_{RegistryHivePaths{folder_.filePath(QStringLiteral("machine.reg")),
                                              folder_.filePath(QStringLiteral("users.reg")),
                                              folder_.filePath(QStringLiteral("user.reg"))}};
    FakeInstallerUi ui_;
    FakeRestart restart_;
    FakeHostFacts host_;
    FakeLauncher launcher_;
    support::FakeClock clock_;
    FakeWaiter waiter_;
    // Declared after the strings, registry and fakes it refers to, because members are built in
    // declaration order. Moving it above them would hand the session unbuilt objects.
    InstallSession session_{
        strings_,
        registry_,
        restart_,
        {folder_.path(), folder_.path(), folder_.filePath(QStringLiteral("setup")),
         folder_.filePath(QStringLiteral("opt")), false, folder_.filePath(QStringLiteral("state"))},
        &ui_};
    int laterSteps_ = 0;
    // Placed after a step under test. laterSteps_ then shows whether the run went on past that
    // step.
    SetupStep countingStep_ = [this](InstallSession&) { ++laterSteps_; };
};
