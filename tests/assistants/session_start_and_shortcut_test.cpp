/*
 * Tests session start entries and shortcuts inside a private temporary folder. It holds a system
 * autostart folder, a home folder passed as HOME and a settings file. toggleSessionStart is
 * checked for what it returns, the entry file and the WinStart setting. makeShortcut is checked
 * for where its file goes and for replacing an old one. The generated entries must pass the
 * external desktop-file-validate tool, which must be installed.
 */
#include "tallyhour/assistants/session_start_entry.h"
#include "tallyhour/assistants/shortcut_maker.h"
#include "tallyhour/recorder/settings.h"
#include "tests/support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Desktops read an entry as desktop-file-validate does: one it refuses would start nothing.
void expectValidEntry(const QString& path) {
    // Waits up to 30 seconds; a tool that does not start or finish fails the test. Both a nonzero
    // exit and any printed text fail the check.
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {path});
    ASSERT_TRUE(validate.waitForFinished(30000)) << "desktop-file-validate is missing";
    EXPECT_EQ(validate.exitCode(), 0);
    EXPECT_EQ(validate.readAllStandardOutput(), QByteArray()) << path.toStdString();
}

// A system autostart folder, a home folder and the settings file in a private folder.
class DesktopIntegration : public testing::Test {
protected:
    // Every path is inside dir_, so a failed temporary folder must stop the test before anything
    // is written.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const QString& name) const { return dir_.path() + u'/' + name; }
    QString autostart() const { return path(QStringLiteral("etc/xdg/autostart")); }
    QString entry() const { return sessionStartEntryPath(autostart()); }
    QProcessEnvironment home() const {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        return environment;
    }

    QTemporaryDir dir_;
    // The settings file is only a path at first: it exists once something is written, which the
    // folder-less test checks.
    Settings settings_{path(QStringLiteral("tallyhour.ini")),
                       RegionalFormat(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"))};
    const QString program_ = QStringLiteral("/opt/tallyhour/tallyhour");
};

// From false the toggle writes an entry that runs the program directly and stores WinStart true.
// From true it deletes the entry and stores an explicit false, not just a missing key.
TEST_F(DesktopIntegration, SessionStartButtonTwiceAddsThenRemovesTheEntry) {
    ASSERT_TRUE(QDir().mkpath(autostart()));

    EXPECT_EQ(toggleSessionStart(false, program_, autostart(), settings_), true);
    const QString text = QString::fromUtf8(support::readFileBytes(entry()));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=/opt/tallyhour/tallyhour\n")))
        << text.toStdString();
    EXPECT_TRUE(settings_.boolean(QStringLiteral("WinStart"), false));
    expectValidEntry(entry());

    EXPECT_EQ(toggleSessionStart(true, program_, autostart(), settings_), false);
    EXPECT_FALSE(QFileInfo::exists(entry()));
    EXPECT_TRUE(settings_.exists(QStringLiteral("WinStart")));
    EXPECT_FALSE(settings_.boolean(QStringLiteral("WinStart"), true));
}

// An entry already there counts as on. It is left byte for byte, even though it starts a different
// program.
TEST_F(DesktopIntegration, AnExistingEntryIsKeptAndTicksTheBox) {
    ASSERT_TRUE(QDir().mkpath(autostart()));
    support::writeFileBytes(entry(), "[Desktop Entry]\nExec=/elsewhere/tallyhour\n");

    EXPECT_EQ(toggleSessionStart(false, program_, autostart(), settings_), true);
    EXPECT_EQ(support::readFileBytes(entry()), "[Desktop Entry]\nExec=/elsewhere/tallyhour\n");
    EXPECT_TRUE(settings_.boolean(QStringLiteral("WinStart"), false));
}

// Removing from a missing folder succeeds with false and leaves the folder created.
TEST_F(DesktopIntegration, RemovingCreatesAMissingFolder) {
    EXPECT_EQ(toggleSessionStart(true, program_, autostart(), settings_), false);
    EXPECT_TRUE(QFileInfo(autostart()).isDir());
}

// All three attempts return an empty optional, and the settings file is never created, so a failed
// toggle stores nothing.
TEST_F(DesktopIntegration, WithoutAFolderToWriteIntoNothingChanges) {
    // Adding never creates the folder; and where a file stands in its place not even an
    // administrator can create or write it.
    EXPECT_EQ(toggleSessionStart(false, program_, autostart(), settings_), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(autostart()));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("etc/xdg"))));
    support::writeFileBytes(autostart(), "not a folder");
    for (const bool starting : {false, true}) {
        EXPECT_EQ(toggleSessionStart(starting, program_, autostart(), settings_), std::nullopt);
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("tallyhour.ini")))) << "nothing written";
}

// A second call overwrites the stale file in place and returns the same path. The folder listing,
// hidden files included, shows that no backup or temporary file is left beside it.
TEST_F(DesktopIntegration, DesktopShortcutIsNamedAfterTheProgramAndReplacedWhenMadeAgain) {
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("home/Desktop"))));
    const QString made =
        makeShortcut(program_, QStringLiteral("Create_Shortcut"), ShortcutPlace::Desktop, home());
    EXPECT_EQ(made, path(QStringLiteral("home/Desktop/tallyhour.desktop")));
    expectValidEntry(made);
    support::writeFileBytes(made, "stale");

    EXPECT_EQ(
        makeShortcut(program_, QStringLiteral("Create_Shortcut"), ShortcutPlace::Desktop, home()),
        made);
    EXPECT_EQ(QDir(path(QStringLiteral("home/Desktop"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("tallyhour.desktop")});
    EXPECT_TRUE(QString::fromUtf8(support::readFileBytes(made))
                    .contains(QStringLiteral("\nExec=/opt/tallyhour/tallyhour Create_Shortcut\n")));
}

// The Startup shortcut goes under HOME's .config/autostart, and that folder is made if missing.
// The program file tallyhour.bin still gives tallyhour.desktop, so the extension is dropped from
// the name.
TEST_F(DesktopIntegration, ShortcutPlaces) {
    // No desktop folder: nothing, and the folder is not made.
    EXPECT_EQ(
        makeShortcut(program_, QStringLiteral("Create_Shortcut"), ShortcutPlace::Desktop, home()),
        QString());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("home/Desktop"))));
    // The autostart folder is the desktop's to read, made when missing.
    EXPECT_EQ(makeShortcut(QStringLiteral("/opt/tallyhour/tallyhour.bin"),
                           QStringLiteral("Create_Shortcut"), ShortcutPlace::Startup, home()),
              path(QStringLiteral("home/.config/autostart/tallyhour.desktop")));
    // Without a home folder there is no place.
    EXPECT_EQ(makeShortcut(program_, QStringLiteral("Create_Shortcut"), ShortcutPlace::Startup,
                           QProcessEnvironment()),
              QString());
}

} // namespace
