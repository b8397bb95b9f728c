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

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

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

    // A control of any window by its name; a missing one fails the test and ends it.
    template <class T> static T& controlOf(const QWidget& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr) {
            ADD_FAILURE() << name;
            throw std::runtime_error(name);
        }
        return *found;
    }
    // Clicks the main window's button that opens `window` modally and runs `act` while it
    // shows; closes the window if the act did not, so that a wrong step cannot hang the test.
    void openFromMainWindow(QDialog& window, const char* button, std::function<void()> act) {
        QObject scope;
        QTimer::singleShot(0, &scope, [&window, act = std::move(act)] {
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(window.isModal());
            act();
            if (window.isVisible()) {
                window.reject();
            }
        });
        control<QAbstractButton>(button)->click();
        EXPECT_FALSE(window.isVisible());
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
