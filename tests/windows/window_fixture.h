#pragma once

#include "platform/version_info.h"
#include "tallyhour/recorder/program_core.h"
#include "tallyhour/windows/aboutfrm.h"
#include "tallyhour/windows/dbfrm.h"
#include "tallyhour/windows/editfrm.h"
#include "tallyhour/windows/holidayfrm.h"
#include "tallyhour/windows/lastrecordfrm.h"
#include "tallyhour/windows/main_window.h"
#include "tallyhour/windows/program_windows.h"
#include "tallyhour/windows/settingsfrm.h"
#include "tallyhour/windows/stopperfrm.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_prompts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// All windows of the program on a private program folder, a fake clock and scripted prompts.
// Tests may write settings or language files into the folder before calling create().
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Creates the program's core and the fifteen windows on it, as the program does at start.
    Tmainfrm& create() {
        core = newCore();
        windows.create(*core);
        return *windows.mainfrm;
    }
    // A core on the program folder, as a program start makes it.
    std::unique_ptr<ProgramCore> newCore() {
        return std::make_unique<ProgramCore>(ProgramEnvironment{
            .clock = clock,
            .prompts = prompts,
            .programFolder = folder(),
            .dataFolder = dataFolder.isEmpty() ? folder() : dataFolder,
            .format = RegionalFormat(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")),
            .executablePath = currentExecutablePath(),
            .userName = [] { return QStringLiteral("alice"); },
            .isAdministrator = [this] { return administrator; }});
    }

    // A control of the main window, by the name the translation files use.
    template <class T> T* control(const char* name) const {
        T* found = windows.mainfrm->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString path(const QString& name) const { return folder() + name; }
    void writeFile(const QString& name, const QByteArray& bytes) const;

    QTemporaryDir dir;
    support::FakeClock clock;
    support::ScriptedPrompts prompts;
    bool administrator = false;
    // Where the data files go when a test wants them apart from the program folder.
    QString dataFolder;
    std::unique_ptr<ProgramCore> core;
    ProgramWindows windows;
};

inline void WindowFixture::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
