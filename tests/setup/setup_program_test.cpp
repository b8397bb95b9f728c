// Runs the built setup program as a caller would.
#include "setup/engine/help_text.h"
#include "setup/engine/silent_error_file.h"
#include "setup/engine/string_table.h"
#include "tests/setup/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SetupProgramTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("tmp")));
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("home")));
    }

    // Silent runs must not need a display: the environment has none.
    int run(const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("TMPDIR"), tempFolder());
        environment.insert(QStringLiteral("HOME"), folder_.filePath(QStringLiteral("home")));
        QProcess setup;
        setup.setProcessEnvironment(environment);
        setup.setWorkingDirectory(folder_.path());
        setup.start(QStringLiteral(SETUP_PROGRAM), arguments);
        EXPECT_TRUE(setup.waitForFinished(60000));
        output_ = QString::fromLocal8Bit(setup.readAllStandardOutput());
        errors_ = QString::fromLocal8Bit(setup.readAllStandardError());
        return setup.exitStatus() == QProcess::NormalExit ? setup.exitCode() : -1;
    }
    QString tempFolder() const { return folder_.filePath(QStringLiteral("tmp")); }

    QTemporaryDir folder_;
    QString output_;
    QString errors_;
};

TEST_F(SetupProgramTest, SilentHelpGoesToStandardOutput) {
    EXPECT_EQ(run({QStringLiteral("/quiet"), QStringLiteral("/?")}), 0) << errors_.toStdString();
    EXPECT_EQ(output_, helpLines().join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_TRUE(helpLines().contains(QStringLiteral(
        "/NORESTART - For passive/silent installs, never auto restart the computer")));
}

TEST_F(SetupProgramTest, SilentRunWithoutDescriptionFailsWithTheErrorFile) {
    const QString earlier = silentErrorFilePath(tempFolder());
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left from an earlier run\nsecond line\n");
    }
    EXPECT_EQ(run({QStringLiteral("/SILENT")}), 1) << errors_.toStdString();
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              StringTable::builtIn().text(100, 34) + QLatin1Char('\n'));
    EXPECT_TRUE(output_.isEmpty());
}

} // namespace
