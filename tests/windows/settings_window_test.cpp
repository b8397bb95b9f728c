/*
 * Exercises the settings window, opened through the main window's settings button. It checks that
 * each option is read from the profile file, that OK writes exactly its own keys and Cancel writes
 * nothing, and that effects on the recorder, the indicators, the language, the session-start entry
 * and links follow. Each test's interactions run in a callback that openFromMainWindow calls while
 * the window is shown. The file and the main window are checked after that call returns. The
 * window reads the file at each opening, so a file written between two openings is picked up.
 */
#include "tests/windows/window_fixture.h"

#include "platform/profile_file.h"
#include "platform/user_folders.h"
#include "tallyhour/assistants/session_start_entry.h"
#include "tallyhour/windows/settingsfrm.h"
#include "tests/support/file_bytes.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>

#include <functional>
#include <map>
#include <string>

namespace {

// A settings file as a user's program leaves it, with keys of other windows and sections.
const QByteArray kSettings = "[Settings]\n"
                             "AppDir=/opt/tallyhour/\n"
                             "MinStart=1\n"
                             "DailyLimit=07:30:00\n"
                             "ReminderMode=2\n"
                             "WinStart=0\n"
                             "CheckForUpdates=1\n"
                             "ShowLastRecord=0\n"
                             "MakeBackup=1\n"
                             "OverWriteBackup=0\n"
                             "WorkType=1\n"
                             "[DbCrypt]\n"
                             "/home/ann/work.tly=1\n";

class SettingsWindowTest : public WindowFixture {
protected:
    Tsettingsfrm& window() const { return *windows.settingsfrm; }
    template <class T> T& in(const char* name) const { return controlOf<T>(window(), name); }
    QCheckBox& box(const char* name) const { return in<QCheckBox>(name); }
    // The radio button at a position among the group's children in findChildren order. Positions
    // 0, 1 and 2 correspond to the stored ReminderMode values.
    QRadioButton& mode(int index) const {
        return *in<QGroupBox>("remindermode").findChildren<QRadioButton*>().at(index);
    }
    void openFromMainWindow(std::function<void()> act) {
        WindowFixture::openFromMainWindow(window(), "settingsbtn", std::move(act));
    }
    // Raw bytes, for checks that nothing at all was rewritten.
    QByteArray settingsBytes() const { return support::readFileBytes(path("tallyhour.ini")); }
    // Key=value lines of one section of the settings file.
    using Values = std::map<std::string, std::string>;
    // Reads every key of one section into an ordered map, so two sections compare equal regardless
    // of key order in the file.
    Values section(const QString& name) const {
        ProfileFile ini(path("tallyhour.ini"));
        Values values;
        for (const QString& key : ini.sectionKeys(name)) {
            values[key.toStdString()] = ini.readString(name, key).toStdString();
        }
        return values;
    }
    // The settings section as the window found it, with the values a step wrote over it.
    static Values updated(Values before, const Values& written) {
        for (const auto& [key, value] : written) {
            before[key] = value;
        }
        return before;
    }

    // Parent for single-shot timers, so pending callbacks go away with the fixture.
    QObject scope;
};

// WinStart=0 shows unticked and disabled. MakeBackup=1 with OverWriteBackup=0 selects the
// separate-backup button.
TEST_F(SettingsWindowTest, FillsEveryControlFromTheSettingsFile) {
    writeFile("tallyhour.ini", kSettings);
    create();
    openFromMainWindow([this] {
        EXPECT_TRUE(box("minstart").isChecked());
        EXPECT_EQ(in<QTimeEdit>("dailylimit").time(), QTime(7, 30));
        EXPECT_TRUE(mode(2).isChecked());
        EXPECT_FALSE(box("winstart").isChecked());
        EXPECT_FALSE(box("winstart").isEnabled());
        EXPECT_TRUE(box("checkforupdates").isChecked());
        EXPECT_FALSE(box("confirmexit").isChecked()) << "a missing ConfirmExit shows unticked";
        EXPECT_FALSE(box("lastrecordshow").isChecked());
        EXPECT_TRUE(box("backup").isChecked());
        EXPECT_FALSE(in<QRadioButton>("backupover").isChecked());
        EXPECT_TRUE(in<QRadioButton>("backupsep").isChecked());
    });
}

// With no file, the limit defaults to 8 hours, the first reminder mode and overwriting backups,
// and every checkbox starts unticked.
TEST_F(SettingsWindowTest, AnEmptySettingsFileShowsTheDefaults) {
    create();
    openFromMainWindow([this] {
        EXPECT_EQ(in<QTimeEdit>("dailylimit").time(), QTime(8, 0));
        EXPECT_TRUE(mode(0).isChecked());
        EXPECT_TRUE(in<QRadioButton>("backupover").isChecked());
        EXPECT_FALSE(in<QRadioButton>("backupsep").isChecked());
        for (const char* name : {"minstart", "winstart", "checkforupdates", "confirmexit",
                                 "lastrecordshow", "backup"}) {
            EXPECT_FALSE(box(name).isChecked()) << name;
        }
    });
}

// OK rewrites all nine options, including the unchanged ones, and adds ConfirmExit. AppDir,
// WorkType and the other section keep their values. MinStart was 1, so its click writes 0.
TEST_F(SettingsWindowTest, OkWritesExactlyTheOptionsAndLeavesTheRest) {
    writeFile("tallyhour.ini", kSettings);
    create();
    const Values before = section("Settings");
    const Values crypt = section("DbCrypt");
    openFromMainWindow([this] {
        box("minstart").click();
        box("confirmexit").click();
        in<QTimeEdit>("dailylimit").setTime(QTime(6, 45));
        mode(1).click();
        in<QRadioButton>("backupover").click();
        in<QPushButton>("okbtn").click();
        EXPECT_FALSE(window().isVisible());
    });

    EXPECT_EQ(section("Settings"), updated(before, {{"MinStart", "0"},
                                                    {"DailyLimit", "06:45:00"},
                                                    {"ReminderMode", "1"},
                                                    {"WinStart", "0"},
                                                    {"CheckForUpdates", "1"},
                                                    {"ShowLastRecord", "0"},
                                                    {"MakeBackup", "1"},
                                                    {"OverWriteBackup", "1"},
                                                    {"ConfirmExit", "1"}}));
    EXPECT_EQ(section("DbCrypt"), crypt);
    // The main window shows the indicators at once.
    EXPECT_FALSE(control<QLabel>("updatecheck")->isHidden());
    EXPECT_FALSE(control<QLabel>("reminder")->isHidden());
}

// Changes made before Cancel must leave the file byte for byte as it was.
TEST_F(SettingsWindowTest, CancelWritesNothing) {
    writeFile("tallyhour.ini", kSettings);
    create();
    const QByteArray before = settingsBytes();
    openFromMainWindow([this] {
        box("minstart").click();
        box("backup").click();
        mode(0).click();
        in<QPushButton>("cancelbtn").click();
    });
    EXPECT_EQ(settingsBytes(), before);
}

// Ticking last-record display unticks and disables minimized start. Unticking it re-enables the
// box but does not restore the tick.
TEST_F(SettingsWindowTest, ShowingTheLastRecordAtStartTurnsOffMinimizedStart) {
    writeFile("tallyhour.ini", "[Settings]\nMinStart=1\n");
    create();
    openFromMainWindow([this] {
        QCheckBox& minimized = box("minstart");
        EXPECT_TRUE(minimized.isEnabled());
        box("lastrecordshow").click();
        EXPECT_FALSE(minimized.isChecked());
        EXPECT_FALSE(minimized.isEnabled());
        box("lastrecordshow").click();
        EXPECT_TRUE(minimized.isEnabled());
        EXPECT_FALSE(minimized.isChecked());
    });
    // Both keys set in the file give the same locked state at the next opening.
    writeFile("tallyhour.ini", "[Settings]\nMinStart=1\nShowLastRecord=1\n");
    openFromMainWindow([this] {
        EXPECT_FALSE(box("minstart").isChecked());
        EXPECT_FALSE(box("minstart").isEnabled());
    });
}

// The expected end is start + limit + break: 08:00 + 7:00 + 0:30 = 15:30. It is shown on the main
// window label as well. Mode 0 sets all four time fields to n/a.
TEST_F(SettingsWindowTest, OkSetsTheExpectedEndOrNotAvailableByTheNotificationMode) {
    writeFile("tallyhour.ini", "[Settings]\nReminderMode=0\n");
    create();
    SessionFields& fields = core->recorder().fields();
    fields.started = QStringLiteral("2026-03-02 08:00:00");
    fields.breaktime = QStringLiteral("00:30:00");

    openFromMainWindow([this] {
        mode(1).click();
        in<QTimeEdit>("dailylimit").setTime(QTime(7, 0));
        in<QPushButton>("okbtn").click();
    });
    EXPECT_EQ(fields.endtime, QStringLiteral("2026-03-02 15:30:00"));
    EXPECT_EQ(control<QLabel>("endtime")->text(), QStringLiteral("2026-03-02 15:30:00"));
    EXPECT_FALSE(core->recorder().limitPassed());

    openFromMainWindow([this] {
        mode(0).click();
        in<QPushButton>("okbtn").click();
    });
    for (const QString* field :
         {&fields.endtime, &fields.remainingtime, &fields.overtime, &fields.timestatus}) {
        EXPECT_EQ(*field, QStringLiteral("n/a"));
    }
}

// A start that cannot be read still lets OK store the options, here ReminderMode=1, and close the
// window. It raises one ConvertError, and the update indicator still follows at once.
TEST_F(SettingsWindowTest, AStartThatDoesNotReadKeepsTheStoredOptionsAndClosesWithTheError) {
    create();
    core->recorder().fields().started = QStringLiteral("edited by hand");
    openFromMainWindow([this] {
        mode(1).click();
        box("checkforupdates").click();
        in<QPushButton>("okbtn").click();
        EXPECT_FALSE(window().isVisible());
    });
    EXPECT_EQ(section("Settings").at("ReminderMode"), "1");
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith(QStringLiteral("ConvertError: ")))
        << prompts.errors[0].toStdString();
    EXPECT_FALSE(control<QLabel>("updatecheck")->isHidden()) << "the indicators follow at once";
}

// The opener is replaced, so the links are recorded in button order instead of being opened. The
// mail subject holds two spaces before the version from the build macro.
TEST_F(SettingsWindowTest, ContactButtonsOpenTheirAddresses) {
    create();
    std::vector<QUrl> opened;
    window().setLinkOpener([&](const QUrl& link) { opened.push_back(link); });
    openFromMainWindow([this] {
        for (const char* button : {"emailbtn", "forumbtn", "webbtn"}) {
            in<QPushButton>(button).click();
        }
    });
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("mailto"));
    const QUrlQuery mail(opened[0]);
    EXPECT_EQ(mail.queryItemValue(QStringLiteral("subject")),
              QStringLiteral("Tallyhour  v") + QStringLiteral(EMBEDDED_FILE_VERSION));
    EXPECT_TRUE(mail.hasQueryItem(QStringLiteral("body")));
    for (const QUrl& page : {opened[1], opened[2]}) {
        EXPECT_EQ(page.scheme(), QStringLiteral("https"));
    }
    EXPECT_NE(opened[1], opened[2]);
}

// Copies the shipped language files, found relative to this source file, into the fixture's
// language folder. The chooser stub records the folder it is offered, trailing slash included, and
// picks the German file.
TEST_F(SettingsWindowTest, SetLanguageShowsTheChosenLanguageAtOnce) {
    ASSERT_TRUE(QDir().mkpath(path("language")));
    const QString shipped =
        QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../tallyhour/language/";
    for (const char* name : {"English.lng", "English.mes", "German.lng", "German.mes"}) {
        ASSERT_TRUE(QFile::copy(shipped + name, path(QStringLiteral("language/") + name)));
    }
    create();
    const Values before = section("Settings");
    QString folderShown;
    window().setLanguageFileChooser([&](const QString& folder) {
        folderShown = folder;
        return path("language/German.lng");
    });
    openFromMainWindow([this] {
        in<QPushButton>("setlangbtn").click();
        // The window's own title changes while it is still open.
        EXPECT_EQ(window().windowTitle(), QStringLiteral("Einstellungen"));
    });
    EXPECT_EQ(folderShown, path("language/"));
    EXPECT_EQ(windows.lngmanager.language(), "German");
    EXPECT_EQ(control<QToolButton>("settingsbtn")->text(), QStringLiteral("Einstellungen"));
    // Choosing a language writes just the language and message-file keys.
    EXPECT_EQ(section("Settings"),
              updated(before, {{"Language", "German.lng"}, {"LanguageMes", "German.mes"}}));
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// Each click on the button adds or removes the entry file in the autostart folder and ticks or
// unticks the box to match. No OK is pressed, yet the file ends with WinStart=0. The folder is
// removed at the end.
TEST_F(SettingsWindowTest, StartWithTheSessionButtonAddsAndRemovesTheEntry) {
    const QString folder = systemAutostartFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString entry = sessionStartEntryPath(folder);
    create();
    const Values before = section("Settings");
    openFromMainWindow([this, &entry] {
        in<QPushButton>("winstartbtn").click();
        EXPECT_TRUE(box("winstart").isChecked());
        EXPECT_TRUE(QFileInfo::exists(entry));
        in<QPushButton>("winstartbtn").click();
        EXPECT_FALSE(box("winstart").isChecked());
        EXPECT_FALSE(QFileInfo::exists(entry));
    });
    EXPECT_EQ(section("Settings"), updated(before, {{"WinStart", "0"}}));
    QDir(folder).removeRecursively();
}

TEST_F(SettingsWindowTest, AboutButtonShowsTheAboutWindow) {
    create();
    bool aboutShown = false;
    openFromMainWindow([this, &aboutShown] {
        // The about window's click returns only after that window closes. This callback, queued
        // before the click, checks that it is shown and then closes it.
        QTimer::singleShot(0, &scope, [this, &aboutShown] {
            aboutShown = windows.aboutfrm->isVisible();
            windows.aboutfrm->close();
        });
        in<QPushButton>("aboutbtn").click();
    });
    EXPECT_TRUE(aboutShown);
}

} // namespace
