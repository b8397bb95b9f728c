#pragma once

#include "platform/version_info.h"
#include "tallyhour/windows/main_window.h"
#include "tallyhour/windows/program_environment.h"
#include "tallyhour/windows/program_windows.h"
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

    // Creates the fifteen windows as the program does at start.
    Tmainfrm& create() {
        environment = std::make_unique<ProgramEnvironment>(ProgramEnvironment{
            clock, prompts, folder(),
            RegionalFormat(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")),
            currentExecutablePath(), [] { return QStringLiteral("alice"); },
            [this] { return administrator; }});
        windows.create(*environment);
        return *windows.mainfrm;
    }

    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString path(const QString& name) const { return folder() + name; }
    void writeFile(const QString& name, const QByteArray& bytes) const;

    QTemporaryDir dir;
    support::FakeClock clock;
    support::ScriptedPrompts prompts;
    bool administrator = false;
    std::unique_ptr<ProgramEnvironment> environment;
    ProgramWindows windows;
};

inline void WindowFixture::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
