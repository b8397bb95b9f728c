// What root starts for the user at the desktop runs as her: through runuser, with her home.
#include "platform/desktop_launcher.h"
#include "tests/support/wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Without an account, the command is the program itself with the arguments and environment
// unchanged. With an account, runuser -u, the name and "--" come before the program, HOME becomes
// the account's home, and DISPLAY is carried over.
TEST(LaunchCommand, RunsAsTheDesktopUserWhenThereIsOne) {
    QProcessEnvironment root;
    root.insert(QStringLiteral("HOME"), QStringLiteral("/root"));
    root.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    // The second argument holds a blank and shell syntax, so the test shows it passes through as
    // one argument, untouched.
    const QStringList arguments{QStringLiteral("--minimized"), QStringLiteral("a b; rm -rf ~")};

    const LaunchCommand plain =
        launchCommand(QStringLiteral("/opt/Tallyhour/tallyhour"), arguments, std::nullopt, root);
    EXPECT_EQ(plain.program, QStringLiteral("/opt/Tallyhour/tallyhour"));
    EXPECT_EQ(plain.arguments, arguments);
    EXPECT_EQ(plain.environment, root);

    const Account ann{QStringLiteral("ann"), 1000, 1000, QStringLiteral("/home/ann")};
    const LaunchCommand asAnn =
        launchCommand(QStringLiteral("/opt/Tallyhour/tallyhour"), arguments, ann, root);
    EXPECT_EQ(asAnn.program, QStringLiteral("runuser"));
    // Each argument stays one argument: no shell reads them.
    EXPECT_EQ(asAnn.arguments,
              QStringList({QStringLiteral("-u"), QStringLiteral("ann"), QStringLiteral("--"),
                           QStringLiteral("/opt/Tallyhour/tallyhour")}) +
                  arguments);
    EXPECT_EQ(asAnn.environment.value(QStringLiteral("HOME")), QStringLiteral("/home/ann"));
    EXPECT_EQ(asAnn.environment.value(QStringLiteral("DISPLAY")), QStringLiteral(":0"));
}

// The child shell reads through /proc where its standard input, output and error point, then
// renames streams.part to streams, so the wait below only sees the file once its content is
// complete.
TEST(SystemLauncher, TheStartedProgramHoldsNoneOfOurStandardStreams) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString streams = folder.filePath(QStringLiteral("streams"));
    SystemLauncher launcher;
    ASSERT_TRUE(launcher.startProgram(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("in=$(readlink /proc/$$/fd/0); out=$(readlink /proc/$$/fd/1); "
                        "err=$(readlink /proc/$$/fd/2); "
                        "printf '%s\\n' \"$in\" \"$out\" \"$err\" > streams.part; "
                        "mv streams.part streams")},
        folder.path()));
    ASSERT_TRUE(
        support::waitUntil([&] { return QFile::exists(streams); }, std::chrono::seconds(30)));
    QFile file(streams);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // All three streams must point at /dev/null.
    EXPECT_EQ(file.readAll(), "/dev/null\n/dev/null\n/dev/null\n");
}

} // namespace
