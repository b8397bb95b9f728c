// What root starts for the user at the desktop runs as her: through runuser, with her home.
#include "platform/desktop_launcher.h"

#include <gtest/gtest.h>

namespace {

TEST(LaunchCommand, RunsAsTheDesktopUserWhenThereIsOne) {
    QProcessEnvironment root;
    root.insert(QStringLiteral("HOME"), QStringLiteral("/root"));
    root.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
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

} // namespace
