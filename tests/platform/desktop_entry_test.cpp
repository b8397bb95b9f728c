/*
 * Tests writing desktop entry files and finding the user's desktop and autostart folders from an
 * environment built for each test. The Exec cases check how the program path is quoted and
 * escaped. They then run the external desktop-file-validate tool on the written file, which must
 * exit with 0 and print nothing. Another test checks that an existing file is replaced by exactly
 * the expected lines with no extra file left. The desktop folder cases write a user-dirs.dirs file
 * under a fake HOME and expect an empty result when the named folder is missing.
 */
#include "platform/desktop_entry.h"
#include "platform/user_folders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ExecCase {
    const char* name;
    const char* program;
    const char* execLine; // as the file holds it
};

class DesktopEntryExec : public testing::TestWithParam<ExecCase> {};

// desktop-file-validate reads the entry as desktops do: quoting that it refuses would not start
// the program.
TEST_P(DesktopEntryExec, QuotesThePathSoThatDesktopsStartIt) {
    const ExecCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tallyhour.desktop"));
    DesktopEntry entry;
    entry.name = QStringLiteral("Tallyhour");
    entry.program = QString::fromUtf8(c.program);
    entry.arguments = {QStringLiteral("Create_Shortcut")};
    entry.comment = QStringLiteral("Working time");
    writeDesktopEntry(path, entry);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The argument follows the program after one space, and the Exec line must be a whole line of
    // its own.
    EXPECT_TRUE(text.contains(QByteArray("\nExec=") + c.execLine + " Create_Shortcut\n"))
        << text.toStdString();
    // The written entry must be executable by its owner.
    EXPECT_TRUE(file.permissions() & QFileDevice::ExeOwner);

    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {path});
    // waitForFinished also returns false when the tool cannot start at all, so an absent tool
    // fails here rather than at the exit code.
    ASSERT_TRUE(validate.waitForFinished(30000)) << "desktop-file-validate is missing";
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    // Even with exit code 0, any output from the tool fails the test.
    EXPECT_EQ(validate.readAllStandardOutput(), QByteArray());
}

// A path with a blank is quoted, and a percent sign is doubled because Exec treats % as the start
// of a field code.
INSTANTIATE_TEST_SUITE_P(
    Paths, DesktopEntryExec,
    testing::Values(ExecCase{"Plain", "/opt/tallyhour/tallyhour", "/opt/tallyhour/tallyhour"},
                    ExecCase{"Blank", "/home/ann/my tools/tallyhour",
                             "\"/home/ann/my tools/tallyhour\""},
                    ExecCase{"Percent", "/srv/100%/tallyhour", "/srv/100%%/tallyhour"},
                    // Inside quotes '"', '$' and '\' are escaped, and the escape itself is
                    // escaped again as a string value.
                    ExecCase{"ShellCharacters", "/srv/a$b\"c\\d/tallyhour",
                             "\"/srv/a\\\\$b\\\\\"c\\\\\\\\d/tallyhour\""}),
    [](const auto& info) { return info.param.name; });

TEST(DesktopEntryWrite, ReplacesAFileOfThatName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tallyhour.desktop"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("something else\n");
    old.close();

    DesktopEntry entry;
    entry.name = QStringLiteral("Tallyhour");
    entry.program = QStringLiteral("/opt/t/tallyhour");
    writeDesktopEntry(path, entry);

    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // Fields left unset produce no lines, and nothing of the old text remains.
    EXPECT_EQ(old.readAll(), QByteArray("[Desktop Entry]\nType=Application\nName=Tallyhour\n"
                                        "Exec=/opt/t/tallyhour\nTerminal=false\n"));
    // Exactly one file remains, with no temporary or backup copy beside the entry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

struct DesktopFolderCase {
    const char* name;
    const char* userDirs;   // the line of "user-dirs.dirs"; nullptr: no such file
    const char* makeFolder; // below the test folder; nullptr: none
    const char* expected;   // below the test folder; "": none found
};

class DesktopFolder : public testing::TestWithParam<DesktopFolderCase> {};

TEST_P(DesktopFolder, IsTheNamedFolderWhenItExists) {
    const DesktopFolderCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    ASSERT_TRUE(QDir().mkpath(root + "/home/.config"));
    if (c.makeFolder) {
        ASSERT_TRUE(QDir().mkpath(root + c.makeFolder));
    }
    if (c.userDirs) {
        QFile dirs(root + "/home/.config/user-dirs.dirs");
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        // <root> in a case is replaced by the test folder, so an absolute path outside HOME can be
        // written into the file.
        dirs.write(QByteArray("# written by xdg-user-dirs-update\n") +
                   QString::fromUtf8(c.userDirs).replace("<root>", root).toUtf8() + "\n");
    }
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), root + "/home");

    // An empty expected string means no desktop folder is found, and an empty QString must come
    // back.
    const QString expected = *c.expected ? root + c.expected : QString();
    EXPECT_EQ(userDesktopFolder(environment), expected);
}

// NamedButMissing expects nothing even though Desktop exists, so a named folder that is missing
// gives no fallback. A relative value is ignored instead, and the default is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopFolder,
    testing::Values(DesktopFolderCase{"DefaultName", nullptr, "/home/Desktop", "/home/Desktop"},
                    DesktopFolderCase{"NoFolder", nullptr, nullptr, ""},
                    DesktopFolderCase{"NamedBelowHome", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"",
                                      "/home/Schreibtisch", "/home/Schreibtisch"},
                    DesktopFolderCase{"NamedElsewhere", "XDG_DESKTOP_DIR=\"<root>/shared/desk\"",
                                      "/shared/desk", "/shared/desk"},
                    DesktopFolderCase{"NamedButMissing", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"",
                                      "/home/Desktop", ""},
                    // A value xdg-user-dirs would not take leaves the default.
                    DesktopFolderCase{"RelativeValue", "XDG_DESKTOP_DIR=\"Bureau\"",
                                      "/home/Desktop", "/home/Desktop"}),
    [](const auto& info) { return info.param.name; });

TEST(AutostartFolders, FollowTheConfigFolderAndTheSystemRoot) {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/ann"));
    EXPECT_EQ(userAutostartFolder(environment), QStringLiteral("/home/ann/.config/autostart"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/cfg/ann"));
    EXPECT_EQ(userAutostartFolder(environment), QStringLiteral("/cfg/ann/autostart"));
    // A relative HOME with no XDG_CONFIG_HOME gives an empty result rather than a relative folder.
    environment.insert(QStringLiteral("HOME"), QStringLiteral("relative"));
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    EXPECT_EQ(userAutostartFolder(environment), QString());
    // The system folder must end in etc/xdg/autostart but lie below a test root rather than at the
    // real system path.
    EXPECT_TRUE(systemAutostartFolder().endsWith(QStringLiteral("/etc/xdg/autostart")));
    EXPECT_NE(systemAutostartFolder(), QStringLiteral("/etc/xdg/autostart"))
        << "under the test root";
}

} // namespace
