/*
 * Drives the program's start through its four stages (form creation, form showing, the starter
 * timer and the backup timer) against a program core built on a temporary folder, a fake clock and
 * scripted prompts. A recording view turns each request to the main window into a text line. The
 * tests compare those lines, the tags of the start log and the prompts with what the settings ask
 * for. Tags are read from the saved log.ini, or from the log kept in memory when saving is made to
 * fail. Tests call the stages in that order, sometimes leaving form showing out.
 */
#include "platform/error.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/program_core.h"
#include "tallyhour/recorder/scrambler.h"
#include "tallyhour/recorder/start_sequence.h"
#include "tests/support/fake_clock.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scripted_prompts.h"
#include "ui/forms_language.h"
#include "ui/grid/grid_text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using support::FakeClock;
using support::ScriptedPrompts;

// Records what the start asks of the main window, in order.
class RecordingStartView final : public StartView, public FormsLanguage {
public:
    int windowHeight() const override { return 585; }
    QString caption() const override { return caption_; }
    void setCaption(const QString& caption) override { caption_ = caption; }
    void showBalloon(const QString& title, const QString& text) override {
        // Title and text are joined by a bar so that one line checks both.
        calls << QStringLiteral("balloon ") + title + QStringLiteral("|") + text;
    }
    FormsLanguage& formsLanguage() override { return *this; }
    void setLanguageFile(const QString& path) override {
        // Only the last part of the path is kept, so the check does not depend on the temporary
        // folder's name.
        calls << QStringLiteral("language ") + QDir(path).dirName();
    }
    void showIndicators(const Indicators& i) override {
        // The four flags print as digits in a fixed order: reminder, update check, last record,
        // backup. So 0100 means only the update check is on.
        calls << QStringLiteral("indicators %1%2%3%4")
                     .arg(i.reminder)
                     .arg(i.updatecheck)
                     .arg(i.showrecord)
                     .arg(i.backupimg);
    }
    void hideBackupIndicator() override { calls << QStringLiteral("hide backup indicator"); }
    void armStarter() override { calls << QStringLiteral("arm starter"); }
    void armBackupTimer() override { calls << QStringLiteral("arm backup timer"); }
    void hideToTray() override { calls << QStringLiteral("hide to tray"); }
    void checkForUpdates() override { calls << QStringLiteral("update check"); }
    // Showing the session is not recorded, so it never appears among the expected calls.
    void showSession() override {}
    void startAppTracker() override {
        // Throws the error the start must report and then get past. With the flag off, the tracker
        // starts without a sound.
        if (trackerError) {
            throw InOutError("apptrack.atd: damaged");
        }
    }
    void showLastRecord(int row) override { calls << QStringLiteral("last record %1").arg(row); }
    void showMissingWorkDay() override {
        calls << QStringLiteral("missing day");
        // Tests hook in here to act as the holiday dialog, reading or changing the settings it
        // would see.
        if (onMissingDay) {
            onMissingDay();
        }
    }

    std::function<void()> onMissingDay;
    bool trackerError = false;
    // The starting caption. The start adds to it, so tests expect "Tallyhour v", or "^Tallyhour v"
    // for an administrator.
    QString caption_ = QStringLiteral("Tallyhour");
    QStringList calls;
};

// The tags of each stage in the order the start log records them. Each list ends with the tag of
// the save that closes its stage.
const QStringList kCreateTags = {
    "formcreate.start", "database.check", "defaults.set",     "form.set",  "special.actions.start",
    "ballon.start",     "language.set",   "timer.labels.set", "icons.set", "breaklabel.set",
    "worktype.set",     "formcreate.end", "logs.first.save"};
const QStringList kShowTags = {"formshow.start", "reminders.check", "startertimer.start",
                               "formshow.end", "logs.second.save"};
const QStringList kStarterTags = {"startertimer.internal.start",
                                  "tlytimer.start",
                                  "application.path.check",
                                  "lastrecord.show.check",
                                  "application.minimalize",
                                  "application.updates.check",
                                  "backuptimer.start",
                                  "startertimer.internal.end",
                                  "apptimer.set",
                                  "logs.third.save"};
const QStringList kBackupTags = {
    "backuptimer.internal.start", "backup.directory.check", "backup.start", "event.pre.save",
    "backuptimer.internal.end",   "logs.fourth.save"};

// A program core on a private program folder, a fake clock and scripted prompts, and the start
// sequence driving a recording view.
class StartSequenceTest : public ::testing::Test {
protected:
    // Every file the tests write lives in this folder, so a test cannot run without it.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Builds the core and the sequence from what the test has prepared so far, so files, answers
    // and view hooks must be set up before this call.
    StartSequence& make() {
        // The program and data folders are the same temporary folder, so settings, logs, backups
        // and the start log all land there. The administrator check reads the fixture's field each
        // time it is called.
        core = std::make_unique<ProgramCore>(ProgramEnvironment{
            .clock = clock,
            .prompts = prompts,
            .programFolder = folder(),
            .dataFolder = folder(),
            .format = RegionalFormat(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")),
            .executablePath = QStringLiteral("/nonexistent/tallyhour"),
            .userName = [] { return QStringLiteral("alice"); },
            .isAdministrator = [this] { return administrator; }});
        sequence = std::make_unique<StartSequence>(*core, view);
        return *sequence;
    }
    // The settings of a program that has run here before, plus the given lines.
    void writeSettings(const QByteArray& lines) {
        // The given lines join the same [Settings] section after AppDir, so each must be a
        // key=value pair ending in a newline.
        writeFile("tallyhour.ini", "[Settings]\nAppDir=" + folder().toUtf8() + "\n" + lines);
    }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(folder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file closes when it leaves scope, so the bytes are on disk before the next step.
        file.write(bytes);
    }
    QString folder() const { return dir.path() + QLatin1Char('/'); }

    // The tags of "log.ini" as saved last.
    QStringList savedTags() const {
        QFile file(folder() + QStringLiteral("log.ini"));
        // With no saved log, for example when the log path is a folder, the list is empty.
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList tags;
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
            if (!line.isEmpty()) {
                // A tag is everything before the arrow; the time after it is dropped.
                tags << line.section(QStringLiteral(" --> "), 0, 0);
            }
        }
        return tags;
    }
    QStringList memoryTags() const {
        QStringList tags;
        // Reads the log kept in memory, which holds every tag even when saving it to disk fails.
        for (const QString& line : core->startLog().lines()) {
            tags << line.section(QStringLiteral(" --> "), 0, 0);
        }
        return tags;
    }

    QTemporaryDir dir;
    FakeClock clock;
    ScriptedPrompts prompts;
    bool administrator = false;
    RecordingStartView view;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<StartSequence> sequence;
};

TEST_F(StartSequenceTest, EachStageSavesTheLogWithItsTagsInOrder) {
    // With no extra settings every option stays off, so only the fixed calls of the start appear.
    writeSettings("");
    StartSequence& start = make();

    start.formCreate();
    EXPECT_EQ(savedTags(), kCreateTags);
    start.formShow();
    EXPECT_EQ(savedTags(), kCreateTags + kShowTags);
    // The clock moves one second before the starter and ten more before the backup step. So the
    // first entry reads 08:00:00 and the last reads 08:00:11.
    clock.advance(1);
    start.starterTimer();
    EXPECT_EQ(savedTags(), kCreateTags + kShowTags + kStarterTags);
    clock.advance(10);
    start.backuptimerTimer();
    EXPECT_EQ(savedTags(), kCreateTags + kShowTags + kStarterTags + kBackupTags);

    const QStringList lines = core->startLog().lines();
    EXPECT_EQ(lines.first(), "formcreate.start --> 2026-03-02 08:00:00");
    EXPECT_EQ(lines.last(), "logs.fourth.save --> 2026-03-02 08:00:11");
    // The balloon comes first here, which is why the option tests compare from the second call on.
    EXPECT_EQ(view.calls, QStringList({"balloon Tallyhour|Work started at 2026-03-02 08:00:00",
                                       "indicators 0000", "arm starter", "arm backup timer"}));
    EXPECT_EQ(view.caption(), "Tallyhour v");
    // With no log named in the settings, the start picks default.tly in the data folder.
    EXPECT_EQ(core->currentFile(), folder() + "default.tly");
    EXPECT_TRUE(core->recorder().tickRunning());
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
    EXPECT_TRUE(prompts.notices.isEmpty()) << prompts.notices.join('\n').toStdString();
}

// What the settings turn on shows in the window's calls; the tags stay the same.
struct OptionalStep {
    const char* name;
    QByteArray settings;
    bool administrator;
    QStringList calls;
    QString caption;
};

class StartSequenceOptionsTest : public StartSequenceTest,
                                 public ::testing::WithParamInterface<OptionalStep> {};

TEST_P(StartSequenceOptionsTest, ChangeWhatTheWindowDoesNotTheTags) {
    const OptionalStep& step = GetParam();
    writeSettings(step.settings);
    // A language folder with one file is made for every case, so only the Language setting decides
    // whether it is loaded.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("language")));
    writeFile("language/German.lng", "[mainfrm]\n");
    administrator = step.administrator;
    StartSequence& start = make();
    start.formCreate();
    start.formShow();
    start.starterTimer();
    start.backuptimerTimer();
    EXPECT_EQ(savedTags(), kCreateTags + kShowTags + kStarterTags + kBackupTags);
    // The first call, the balloon, is skipped because the options do not change it.
    EXPECT_EQ(view.calls.mid(1), step.calls);
    EXPECT_EQ(view.caption(), step.caption);
}

// Each case turns on one group of settings. Hiding to the tray follows arm starter, and the
// language call comes before the indicators.
INSTANTIATE_TEST_SUITE_P(
    Settings, StartSequenceOptionsTest,
    ::testing::Values(
        OptionalStep{"plain",
                     "",
                     false,
                     {"indicators 0000", "arm starter", "arm backup timer"},
                     "Tallyhour v"},
        OptionalStep{"minimised",
                     "MinStart=1\n",
                     false,
                     {"indicators 0000", "arm starter", "hide to tray", "arm backup timer"},
                     "Tallyhour v"},
        OptionalStep{"indicators",
                     "ReminderMode=2\nCheckForUpdates=1\nShowLastRecord=1\nMakeBackup=1\n",
                     false,
                     {"indicators 1111", "arm starter", "update check", "arm backup timer"},
                     "Tallyhour v"},
        // The update check comes after the tray and before the backup timer.
        OptionalStep{
            "update_check",
            "MinStart=1\nCheckForUpdates=1\n",
            false,
            {"indicators 0100", "arm starter", "hide to tray", "update check", "arm backup timer"},
            "Tallyhour v"},
        OptionalStep{"administrator",
                     "",
                     true,
                     {"indicators 0000", "arm starter", "arm backup timer"},
                     "^Tallyhour v"},
        OptionalStep{"language",
                     "Language=German.lng\n",
                     false,
                     {"language German.lng", "indicators 0000", "arm starter", "arm backup timer"},
                     "Tallyhour v"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartSequenceTest, AnErrorSkipsTheRestOfItsStageOnly) {
    writeSettings("");
    // A folder where the start log goes: every save of it fails.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("log.ini")));
    StartSequence& start = make();
    start.formCreate();
    // The only error in window creation is the failed save at its end, so all of its tags are
    // still there in memory.
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith("InOutError: ")) << prompts.errors[0].toStdString();
    EXPECT_EQ(memoryTags(), kCreateTags);

    start.formShow();
    start.starterTimer();
    // One failed save per stage: creation, showing and the starter give three errors.
    EXPECT_EQ(prompts.errors.size(), 3);
    // The starter's stage ran up to its save: the session counts and the backup step is armed.
    EXPECT_EQ(memoryTags(), kCreateTags + kShowTags + kStarterTags);
    EXPECT_TRUE(core->recorder().tickRunning());
    EXPECT_TRUE(view.calls.contains("arm backup timer"));
}

TEST_F(StartSequenceTest, ALogThatCannotBeReadStopsWindowCreationAndIsNotSavedOver) {
    writeSettings("");
    // A scrambled-looking file flagged plain: refused, and the rest of window creation skipped.
    QByteArray bytes("\xFF\xFE"
                     "1\0,\0\r\0\n\0",
                     10);
    // The bytes above are given an explicit length of ten because they contain zero bytes.
    // Scrambling them in place gives the file that is written below.
    scramble(bytes);
    writeFile("default.tly", bytes);
    {
        QFile ini(folder() + "tallyhour.ini");
        ASSERT_TRUE(ini.open(QIODevice::Append));
        // The appended DbCrypt entry, keyed by the full path, flags the file plain with 0, which
        // disagrees with its scrambled bytes.
        ini.write("[DbCrypt]\n" + (folder() + "default.tly").toUtf8() + "=0\n");
    }
    StartSequence& start = make();
    start.formCreate();
    ASSERT_EQ(prompts.errors.size(), 1) << "expected the load to be refused";
    // The refusal comes at the database check, so no later tag of window creation is recorded.
    EXPECT_EQ(memoryTags(), QStringList({"formcreate.start", "database.check"}));
    // The refused file still counts as the current one.
    EXPECT_EQ(core->currentFile(), folder() + "default.tly");

    // Stopping the recorder fails with an InOutError instead of writing over the refused file,
    // whose bytes are compared next.
    EXPECT_THROW(core->recorder().stop(), InOutError);
    QFile file(folder() + "default.tly");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

// "reminder.tlr" as the grid text file holds it.
QByteArray reminderFile(const QString& lines) {
    return support::utf16FileBytes(lines);
}

TEST_F(StartSequenceTest, TheShowStepLoadsTheRemindersAndArmsTheNextOne) {
    writeSettings("");
    // Tea falls five seconds after the fake clock's start and Lunch an hour later, so Tea is the
    // next to alert.
    writeFile("reminder.tlr", reminderFile("2026-03-02 08:00:05,Tea,True,\r\n"
                                           "2026-03-02 09:00:00,Lunch,True,\r\n"));
    StartSequence& start = make();
    start.formCreate();
    start.formShow();
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
    EXPECT_EQ(core->reminders().rowCount(), 2);
    EXPECT_EQ(core->reminderAlerts().name(), "Tea");
    EXPECT_TRUE(core->reminderAlerts().checking());
}

TEST_F(StartSequenceTest, AReminderFileThatCannotBeReadIsToldAndTheStartGoesOn) {
    writeSettings("");
    // A fifth field makes the row unreadable, so loading raises a GridError.
    const QByteArray bytes = reminderFile("2026-03-02 08:00:05,Tea,True,,too many\r\n");
    writeFile("reminder.tlr", bytes);
    StartSequence& start = make();
    start.formCreate();
    start.formShow();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith("GridError: ")) << prompts.errors[0].toStdString();
    // The show stage still ends with its save and arms the starter despite the error.
    EXPECT_EQ(savedTags(), kCreateTags + kShowTags);
    EXPECT_TRUE(view.calls.contains("arm starter"));
    EXPECT_EQ(core->reminders().rowCount(), 0);
    // Nothing is armed, and the file is left exactly as it was.
    EXPECT_FALSE(core->reminderAlerts().armed());
    QFile file(folder() + "reminder.tlr");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

// blockBackupFolder puts a plain file where the backup folder goes. backupFile, when not empty,
// names the copy expected in that folder. indicatorHidden expects the indicator hidden along with
// exactly one error.
struct BackupCase {
    const char* name;
    QByteArray settings;
    bool blockBackupFolder;
    QString backupFile;
    bool indicatorHidden;
};

class StartSequenceBackupTest : public StartSequenceTest,
                                public ::testing::WithParamInterface<BackupCase> {};

TEST_P(StartSequenceBackupTest, CopiesTheLogOrHidesTheIndicator) {
    const BackupCase& c = GetParam();
    writeSettings(c.settings);
    if (c.blockBackupFolder) {
        // A file named backup stops the backup folder from being made, which is the case that
        // hides the indicator.
        writeFile("backup", "a file where the folder belongs");
    }
    StartSequence& start = make();
    start.formCreate();
    // Form showing is left out; the backup step here needs only creation and the starter.
    start.starterTimer();
    start.backuptimerTimer();
    EXPECT_EQ(view.calls.contains("hide backup indicator"), c.indicatorHidden);
    EXPECT_EQ(prompts.errors.size(), c.indicatorHidden ? 1 : 0);
    if (!c.backupFile.isEmpty()) {
        EXPECT_TRUE(QFile::exists(folder() + "backup/" + c.backupFile));
    }
    // The offer to continue is made only when the backup step got that far.
    EXPECT_EQ(core->settings().text("PreSave").isEmpty(), c.indicatorHidden);
}

// With MakeBackup alone the copy is backup.tly. OverWriteBackup=0 adds the year, month and day to
// the name, with no leading zeros.
INSTANTIATE_TEST_SUITE_P(
    Backups, StartSequenceBackupTest,
    ::testing::Values(BackupCase{"off", "", false, "", false},
                      BackupCase{"single", "MakeBackup=1\n", false, "backup.tly", false},
                      BackupCase{"dated", "MakeBackup=1\nOverWriteBackup=0\n", false,
                                 "backup_2026_3_2.tly", false},
                      BackupCase{"folder_blocked", "MakeBackup=1\n", true, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartSequenceTest, AnUnfinishedSessionIsOfferedAtTheBackupStep) {
    // A PreSave text marks an unfinished session, and the one scripted Yes takes it up.
    writeSettings("PreSave=2026-03-01 21:30:00\n");
    prompts.answers = {true};
    StartSequence& start = make();
    start.formCreate();
    start.starterTimer();
    // The clock moves eleven seconds before the backup step, where the offer is made.
    clock.advance(11);
    start.backuptimerTimer();
    ASSERT_EQ(prompts.questions.size(), 1);
    // Continuing takes the stored text as the session's start and marks the record modified.
    EXPECT_EQ(core->recorder().fields().started, "2026-03-01 21:30:00");
    EXPECT_TRUE(core->recorder().fields().modified);
}

// A plain "default.tly" whose rows end with the given End texts.
QByteArray logEndingWith(const QStringList& ends) {
    // Every row gets the same start and only its End differs. gridText renders the table as the
    // plain file the start reads.
    Table table(logRecordColumns());
    for (const QString& end : ends) {
        const int row = table.addRow();
        table.setCell(FieldStart, row, QStringLiteral("2026-02-27 08:00:00"));
        table.setCell(FieldEnd, row, end);
    }
    return gridText(table);
}

struct LastRecordCase {
    const char* name;
    QByteArray settings;
    QStringList ends;
    QStringList calls; // after "arm starter"
};

class LastRecordTest : public StartSequenceTest,
                       public ::testing::WithParamInterface<LastRecordCase> {};

TEST_P(LastRecordTest, IsShownInsteadOfTheMinimiseStep) {
    const LastRecordCase& c = GetParam();
    writeSettings(c.settings);
    writeFile("default.tly", logEndingWith(c.ends));
    StartSequence& start = make();
    start.formCreate();
    start.formShow();
    view.calls.clear();
    start.starterTimer();
    EXPECT_EQ(view.calls, c.calls);
    // The first call after arm starter shows which path the starter took.
    const bool shown = c.calls.first().startsWith("last record");
    QStringList tags = kStarterTags;
    // When the last record is shown, its tag takes the place of the minimise tag; otherwise the
    // list stays as it is.
    tags.replace(tags.indexOf("application.minimalize"),
                 shown ? "lastrecord.show" : "application.minimalize");
    EXPECT_EQ(memoryTags().mid(kCreateTags.size() + kShowTags.size()), tags);
}

// With two finished rows, row 1 (the last) is shown and the window is not hidden, even though
// MinStart is on. An empty End on the last row shows nothing, so minimising runs. An empty log, or
// the option off, shows nothing either.
INSTANTIATE_TEST_SUITE_P(
    Starts, LastRecordTest,
    ::testing::Values(LastRecordCase{"shown_and_not_minimised",
                                     "ShowLastRecord=1\nMinStart=1\n",
                                     {"2026-02-27 16:00:00", "2026-02-28 17:00:00"},
                                     {"last record 1", "arm backup timer"}},
                      LastRecordCase{"restart_marker_last",
                                     "ShowLastRecord=1\nMinStart=1\n",
                                     {"2026-02-27 16:00:00", ""},
                                     {"hide to tray", "arm backup timer"}},
                      LastRecordCase{"empty_log", "ShowLastRecord=1\n", {}, {"arm backup timer"}},
                      LastRecordCase{
                          "option_off", "", {"2026-02-27 16:00:00"}, {"arm backup timer"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The fake clock's today is Monday 2026-03-02.
struct MissingDaysCase {
    const char* name;
    QByteArray lastDate; // the "LastDate" line, or empty for none
    QStringList questions;
};

class MissingWorkDaysTest : public StartSequenceTest,
                            public ::testing::WithParamInterface<MissingDaysCase> {};

TEST_P(MissingWorkDaysTest, AsksForEachWeekdaySinceTheLastStop) {
    const MissingDaysCase& c = GetParam();
    writeSettings("CheckMissingWorkDays=1\n" + c.lastDate);
    // One Yes per expected question, so each asked day is handed on.
    prompts.answers = std::deque<bool>(static_cast<size_t>(c.questions.size()), true);
    QStringList handed;
    // The hook records the day the settings hold whenever the dialog would open, giving one entry
    // per Yes.
    view.onMissingDay = [&] { handed << core->settings().text("AddMissingWorkDays"); };
    StartSequence& start = make();
    start.formCreate();
    start.starterTimer();
    QStringList asked;
    for (const QString& question : prompts.questions) {
        // Each question is a day, a dash and message 58 of the program's messages.
        EXPECT_TRUE(question.endsWith(" - " + core->messages().line(58))) << question.toStdString();
        asked << question.section(" - ", 0, 0);
    }
    EXPECT_EQ(asked, c.questions);
    EXPECT_EQ(handed, c.questions) << "each Yes hands its day to the holiday dialog";
    // With the check on, its tag comes last in memory, after the starter's save.
    EXPECT_EQ(memoryTags().last(), "CheckMissingWorkDays");
}

// Today is a Monday. A last stop yesterday (Sunday), today or last Friday leaves no weekday
// between. Thursday leaves Friday, and the Monday before leaves Tuesday through Friday. A missing
// or unparsable LastDate asks nothing.
INSTANTIATE_TEST_SUITE_P(
    LastStops, MissingWorkDaysTest,
    ::testing::Values(MissingDaysCase{"yesterday", "LastDate=2026-03-01\n", {}},
                      MissingDaysCase{"today", "LastDate=2026-03-02\n", {}},
                      MissingDaysCase{"friday_to_monday", "LastDate=2026-02-27\n", {}},
                      MissingDaysCase{
                          "thursday_to_monday", "LastDate=2026-02-26\n", {"2026-02-27"}},
                      MissingDaysCase{"a_week_ago",
                                      "LastDate=2026-02-23\n",
                                      {"2026-02-24", "2026-02-25", "2026-02-26", "2026-02-27"}},
                      MissingDaysCase{"missing", "", {}},
                      MissingDaysCase{"unparsable", "LastDate=23.02.2026\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartSequenceTest, ATrackerThatCannotStartIsToldAndTheStartGoesOn) {
    writeSettings("CheckMissingWorkDays=1\nLastDate=2026-02-26\n");
    // The one question, for Friday, gets No, so the dialog never opens.
    prompts.answers = {false};
    view.trackerError = true;
    StartSequence& start = make();
    start.formCreate();
    start.starterTimer();
    // The tracker's error is reported as its type and text, and the start goes on.
    EXPECT_EQ(prompts.errors, QStringList{"InOutError: apptrack.atd: damaged"});
    EXPECT_EQ(prompts.questions.size(), 1) << "the missing-work-days check still asks";
    EXPECT_EQ(memoryTags().last(), "CheckMissingWorkDays");
}

TEST_F(StartSequenceTest, MissingWorkDaysEndWhenTheDialogSwitchesTheCheckOff) {
    writeSettings("CheckMissingWorkDays=1\nLastDate=2026-02-23\n");
    // No to the first day, then Yes to the second. The hook then switches the check off, so the
    // last two answers are never used.
    prompts.answers = {false, true, true, true};
    view.onMissingDay = [&] { core->settings().setBoolean("CheckMissingWorkDays", false); };
    StartSequence& start = make();
    start.formCreate();
    start.starterTimer();
    EXPECT_EQ(prompts.questions.size(), 2) << "No to the first day, Yes and off at the second";
    EXPECT_EQ(view.calls.count("missing day"), 1);
    // Only the day that got Yes reaches the dialog through AddMissingWorkDays.
    EXPECT_EQ(core->settings().text("AddMissingWorkDays"), "2026-02-25");
}

TEST_F(StartSequenceTest, WithoutTheMissingDaysCheckNothingIsAsked) {
    writeSettings("LastDate=2026-02-23\n");
    StartSequence& start = make();
    start.formCreate();
    start.starterTimer();
    EXPECT_TRUE(prompts.questions.isEmpty());
    // Without the check, the starter ends on its own save tag.
    EXPECT_EQ(memoryTags().last(), "logs.third.save");
}

} // namespace
