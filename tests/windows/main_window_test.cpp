/*
 * Drives the main window through its counter states, its exit and close paths, desktop session
 * handling, backups, the detail toggle and the startup log, using the fixture's fake clock,
 * scripted prompts and temporary folder. Each test builds the window with create() and then calls
 * the timer slots (starterTimer, tlytimerTimer, breaktimerTimer, backuptimerTimer) directly, so
 * time moves only when clock.advance is called and a tick happens only when a test asks for one.
 * Results are read from child widgets found by object name, from the core's records and settings,
 * and from files written into the test folder. Saving is made to fail by creating a folder with
 * the name of the save's work file.
 */
#include "tests/windows/window_fixture.h"

#include "platform/version_info.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/windows/mesfrm.h"
#include "tests/support/wait.h"
#include "ui/tray_icon.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace std::chrono_literals;
using MainWindowTest = WindowFixture;

// One expected state of the main window: whether pause, restart and stop are enabled, which of the
// three state labels shows, and whether the tick timer and the break timer run.
struct Expected {
    bool pause, restart, stop;
    int image; // 1 active, 2 inactive, 3 stopped
    bool tick, breakClock;
};

// Each button is checked together with its menu action, so a toolbar button and its action cannot
// disagree unnoticed. Exactly the label chosen by e.image must be shown and the other two hidden.
void expectState(Tmainfrm& w, const Expected& e) {
    EXPECT_EQ(w.findChild<QToolButton*>("pausebtn")->isEnabled(), e.pause);
    EXPECT_EQ(w.findChild<QAction*>("Pause1")->isEnabled(), e.pause);
    EXPECT_EQ(w.findChild<QToolButton*>("restartbtn")->isEnabled(), e.restart);
    EXPECT_EQ(w.findChild<QAction*>("Restart1")->isEnabled(), e.restart);
    EXPECT_EQ(w.findChild<QToolButton*>("stopbtn")->isEnabled(), e.stop);
    EXPECT_EQ(w.findChild<QAction*>("Stop1")->isEnabled(), e.stop);
    // isHidden is used rather than isVisible, because most tests never show the window and
    // isVisible would then be false for every child.
    EXPECT_EQ(!w.findChild<QLabel*>("state1")->isHidden(), e.image == 1);
    EXPECT_EQ(!w.findChild<QLabel*>("state2")->isHidden(), e.image == 2);
    EXPECT_EQ(!w.findChild<QLabel*>("state3")->isHidden(), e.image == 3);
    EXPECT_EQ(w.findChild<QTimer*>("tlytimer")->isActive(), e.tick);
    EXPECT_EQ(w.findChild<QTimer*>("breaktimer")->isActive(), e.breakClock);
}

TEST_F(MainWindowTest, ButtonsFollowTheCounterStates) {
    Tmainfrm& w = create();
    EXPECT_EQ(core->currentFile(), path("default.tly"));
    EXPECT_EQ(control<QLineEdit>("started")->text(), "2026-03-02 08:00:00");
    // Right after create() a session is already open, so pause and stop are enabled and the active
    // label shows. The tick timer only starts with starterTimer.
    expectState(w, {true, false, true, 1, false, false});

    w.starterTimer();
    expectState(w, {true, false, true, 1, true, false});
    // Ninety seconds after the start, the tick shows 00:01:30 both in the running-time label and
    // in the tray icon's hint.
    clock.advance(90);
    w.tlytimerTimer();
    EXPECT_EQ(control<QLabel>("currentruntime")->text(), "00:01:30");
    EXPECT_EQ(control<TrayIcon>("trayicon")->hint(), "Tallyhour - 00:01:30");

    control<QToolButton>("pausebtn")->click();
    // While paused only restart and stop stay enabled, the tick timer stops and the break timer
    // runs. The paused time is the start plus 90 seconds, and the pause counter reads 1.
    expectState(w, {false, true, true, 2, false, true});
    EXPECT_EQ(control<QLineEdit>("paused")->text(), "2026-03-02 08:01:30");
    EXPECT_EQ(control<QLineEdit>("pauseno")->text(), "1");
    clock.advance(60);
    w.breaktimerTimer();
    // The break label counts from the pause, so 60 seconds reads 00:01:00.
    EXPECT_EQ(w.findChild<QLabel*>("break")->text(), "00:01:00");

    control<QAction>("Restart1")->trigger();
    expectState(w, {true, false, true, 1, true, false});
    // Restarting after the pause already leaves one row in the records.
    EXPECT_EQ(core->records().rowCount(), 1);

    control<QToolButton>("stopbtn")->click();
    expectState(w, {false, true, false, 3, false, false});
    // Stopping adds the second row. The stopped time is the start plus 90 and then 60 seconds,
    // which is 150 seconds or 08:02:30.
    ASSERT_EQ(core->records().rowCount(), 2);
    EXPECT_EQ(core->records().cell(FieldUsername, 1), "alice");
    EXPECT_EQ(control<QLineEdit>("stopped")->text(), "2026-03-02 08:02:30");
    // Any error box shown during the run is collected in prompts.errors and printed with the
    // failure.
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
}

TEST_F(MainWindowTest, ExitAsksFirstWhenConfirmExitIsMissing) {
    create();
    // The answer queue makes the confirmation question return No.
    prompts.answers = {false};
    control<QToolButton>("exitbtn")->click();
    ASSERT_EQ(prompts.questions, QStringList{"Are you sure ?"});
    // After No the session stays open and nothing is stored.
    EXPECT_TRUE(core->recorder().sessionOpen());
    EXPECT_EQ(core->records().rowCount(), 0);

    // Yes stops the running (here paused) session first, which stores it.
    control<QToolButton>("pausebtn")->click();
    prompts.answers = {true};
    control<QAction>("Exit1")->trigger();
    EXPECT_FALSE(core->recorder().sessionOpen());
    EXPECT_EQ(core->records().rowCount(), 1);
}

TEST_F(MainWindowTest, ExitWithoutConfirmationAfterStopSavesNothingMore) {
    // ConfirmExit=0 in the settings file turns off the question. The stop already stored the
    // record, so the exit must not add a second one.
    writeFile("tallyhour.ini", "[Settings]\nConfirmExit=0\n");
    Tmainfrm& w = create();
    control<QToolButton>("stopbtn")->click();
    w.exitbtnClick();
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(core->records().rowCount(), 1);
}

TEST_F(MainWindowTest, ExitWhoseStopCannotSaveKeepsTheProgramRunning) {
    writeFile("tallyhour.ini", "[Settings]\nConfirmExit=0\n");
    Tmainfrm& w = create();
    // A folder in the way of the save's work file makes the save fail, also for root.
    ASSERT_TRUE(QDir(dir.path()).mkdir("temp.tly"));
    // The exit stops the session, and that stop's save fails: exactly one error box is shown, and
    // it names the work file.
    w.exitbtnClick();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains("temp.tly")) << prompts.errors[0].toStdString();
    // The record lives only in memory now: quitting would lose it.
    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    EXPECT_FALSE(close.isAccepted());
}

TEST_F(MainWindowTest, DetailToggleSwitchesBetweenStoredHeights) {
    // The stored short and full heights, 610 and 611, are what the toggle switches between, while
    // the caption alternates between "-" and "+".
    writeFile("tallyhour.ini", "[Settings]\nHeight_v4=610\nFullHeight_v4=611\n");
    Tmainfrm& w = create();
    // The window is first set to the short height, so the first click expands it.
    w.setFixedHeight(610);
    control<QPushButton>("showdetailsbtn")->click();
    EXPECT_EQ(w.height(), 611);
    EXPECT_EQ(control<QPushButton>("showdetailsbtn")->text(), "-");
    EXPECT_FALSE(control<QWidget>("detailpanel")->isHidden());
    control<QPushButton>("showdetailsbtn")->click();
    EXPECT_EQ(w.height(), 610);
    EXPECT_EQ(control<QPushButton>("showdetailsbtn")->text(), "+");
    EXPECT_TRUE(control<QWidget>("detailpanel")->isHidden());
}

TEST_F(MainWindowTest, FirstStartWritesHeightsAndTheFirstStartLog) {
    Tmainfrm& w = create();
    // Without a settings file the first start writes the default heights 585 and 760 and sizes the
    // window at the short one.
    EXPECT_EQ(core->settings().integer("Height_v4", 0), 585);
    EXPECT_EQ(core->settings().integer("FullHeight_v4", 0), 760);
    EXPECT_EQ(w.height(), 585);
    QFile log(path("log.ini"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Each log line reads "tag --> time". The clock has not moved, so every line must end with the
    // start time, and section(" --> ", 0, 0) keeps only the tag.
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    QStringList tags;
    for (const QString& line : lines) {
        EXPECT_TRUE(line.endsWith("2026-03-02 08:00:00")) << line.toStdString();
        tags << line.section(" --> ", 0, 0);
    }
    // The startup steps must be logged in exactly this order, ending with the first save of the
    // log.
    EXPECT_EQ(tags, QStringList({"formcreate.start", "database.check", "defaults.set", "form.set",
                                 "special.actions.start", "ballon.start", "language.set",
                                 "timer.labels.set", "icons.set", "breaklabel.set", "worktype.set",
                                 "formcreate.end", "logs.first.save"}));
}

TEST_F(MainWindowTest, AdministratorCaptionStartsWithCaret) {
    // The fixture's administrator flag makes the caption start with "^" ahead of the embedded
    // version string, which is joined to the literal at compile time.
    administrator = true;
    Tmainfrm& w = create();
    EXPECT_EQ(w.windowTitle(), "^Tallyhour v" EMBEDDED_FILE_VERSION);
    EXPECT_TRUE(core->administrator());
}

TEST_F(MainWindowTest, OnlyExitAndSessionEndCloseTheWindow) {
    Tmainfrm& w = create();
    // A plain close request is refused while the program is running normally.
    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    EXPECT_FALSE(close.isAccepted());

    // Sent as the desktop would, so that only an installed filter can swallow it.
    QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(QApplication::sendEvent(control<QToolButton>("pausebtn"), &altF4));

    // sessionEnding stores the running session as one record, and from then on a close request is
    // accepted.
    w.sessionEnding();
    EXPECT_EQ(core->records().rowCount(), 1);
    QCloseEvent closeAtEnd;
    QApplication::sendEvent(&w, &closeAtEnd);
    EXPECT_TRUE(closeAtEnd.isAccepted());
}

// The session manager asks for its data at save points and before a logout the user may still
// cancel; only the quit that follows a real logout ends the session.
TEST_F(MainWindowTest, CancelledLogoutKeepsCountingAndWritesOneRecordLater) {
    Tmainfrm& w = create();
    w.starterTimer();
    clock.advance(600);
    w.tlytimerTimer();
    // A checkpoint only writes the session start to PreSave. It stores no record, leaves the
    // session open and keeps the tick running.
    w.sessionCheckpoint();
    EXPECT_EQ(core->settings().text("PreSave"), "2026-03-02 08:00:00");
    EXPECT_EQ(core->records().rowCount(), 0);
    EXPECT_TRUE(core->recorder().sessionOpen());
    EXPECT_TRUE(control<QTimer>("tlytimer")->isActive());
    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    // A close request after the checkpoint stands for a logout the user cancelled, so it must
    // still be refused.
    EXPECT_FALSE(close.isAccepted()) << "a cancelled logout must leave the program running";

    clock.advance(600);
    w.tlytimerTimer();
    control<QToolButton>("stopbtn")->click();
    ASSERT_EQ(core->records().rowCount(), 1);
    // Two spans of 600 seconds end up in a single record of 00:20:00, and the stop clears PreSave.
    EXPECT_EQ(core->records().cell(FieldTotalTime, 0), "00:20:00");
    EXPECT_EQ(core->settings().text("PreSave"), "");
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
}

TEST_F(MainWindowTest, QuitFromTheDesktopStoresTheSessionOnce) {
    Tmainfrm& w = create();
    // The window is shown, so that the later isHidden check proves the quit hid it.
    w.show();
    w.starterTimer();
    clock.advance(300);
    w.tlytimerTimer();
    w.sessionCheckpoint();
    // What the session manager's last word turns into: a quit request to the running
    // application, twice here, as a desktop in a hurry may send it.
    QTimer::singleShot(0, qApp, [] {
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
    });
    // If the quit is refused, the safety net ends the loop with code 1 after ten seconds, so the
    // test fails instead of hanging. exec() returns 0 only when the application quit by itself.
    QTimer safetyNet;
    safetyNet.setSingleShot(true);
    QObject::connect(&safetyNet, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    safetyNet.start(10000);
    EXPECT_EQ(QApplication::exec(), 0) << "the quit was refused";
    safetyNet.stop();
    // Even with two quit events the window ends and hides, and exactly one record of 00:05:00 is
    // stored, with PreSave cleared.
    EXPECT_TRUE(w.ending());
    EXPECT_TRUE(w.isHidden());
    ASSERT_EQ(core->records().rowCount(), 1);
    EXPECT_EQ(core->records().cell(FieldTotalTime, 0), "00:05:00");
    EXPECT_EQ(core->settings().text("PreSave"), "");
}

TEST_F(MainWindowTest, SessionEndWhoseSaveFailsLeavesTheSessionUnfinished) {
    Tmainfrm& w = create();
    w.starterTimer();
    clock.advance(120);
    // A folder in the way of the save's work file makes the save fail, also for root.
    ASSERT_TRUE(QDir(dir.path()).mkdir("temp.tly"));
    // At the end of the desktop session a failed save shows no box. PreSave keeps the session
    // start, and the log records the failure tagged with the start plus 120 seconds.
    w.sessionEnding();
    EXPECT_TRUE(prompts.errors.isEmpty()) << "no box at the end of the desktop session";
    EXPECT_EQ(core->settings().text("PreSave"), "2026-03-02 08:00:00");
    QFile log(path("log.ini"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("session.end.save.failed --> 2026-03-02 08:02:00"));
}

TEST_F(MainWindowTest, ExitAfterAFailedStopLeavesTheSessionForTheNextStart) {
    writeFile("tallyhour.ini", "[Settings]\nConfirmExit=0\n");
    Tmainfrm& w = create();
    // The stop at the start time stores a record. The restart 600 seconds later opens a new
    // session at 08:10:00, and the stop an hour after that fails to save.
    w.starterTimer();
    control<QToolButton>("stopbtn")->click();
    clock.advance(600);
    control<QToolButton>("restartbtn")->click();
    clock.advance(3600);
    w.tlytimerTimer();
    ASSERT_TRUE(QDir(dir.path()).mkdir("temp.tly"));
    control<QToolButton>("stopbtn")->click();
    ASSERT_EQ(prompts.errors.size(), 1);
    // An exit without confirmation still ends the program, and PreSave keeps the restart time so
    // that the next start can offer the unfinished session.
    w.exitbtnClick();
    EXPECT_TRUE(w.ending());
    EXPECT_EQ(core->settings().text("PreSave"), "2026-03-02 08:10:00");
}

TEST_F(MainWindowTest, LogoutDuringTheUnfinishedQuestionKeepsItForTheNextStart) {
    // PreSave already holds a session from an earlier run, so the backup step asks about an
    // unfinished entry.
    writeFile("tallyhour.ini", "[Settings]\nPreSave=2026-03-01 17:00:00\n");
    Tmainfrm& w = create();
    w.starterTimer();
    clock.advance(3600);
    w.tlytimerTimer();
    // The question waits; the desktop session ends meanwhile and closes it unanswered.
    prompts.onQuestion = [&] { w.sessionEnding(); };
    w.backuptimerTimer();
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(core->records().rowCount(), 1) << "the running session is stored";
    // The earlier unfinished entry in PreSave is left untouched for the next start.
    EXPECT_EQ(core->settings().text("PreSave"), "2026-03-01 17:00:00");
}

TEST_F(MainWindowTest, NextStartOffersTheSessionWhoseEndCouldNotBeSaved) {
    Tmainfrm& w = create();
    w.starterTimer();
    clock.advance(120);
    ASSERT_TRUE(QDir(dir.path()).mkdir("temp.tly"));
    w.sessionEnding();
    // The folder is removed only after the failed save, so that the next start can save again.
    ASSERT_TRUE(QDir(dir.path()).rmdir("temp.tly"));

    clock.advance(3600);
    // A second core and window set on the same folder stand for the next start of the program.
    std::unique_ptr<ProgramCore> nextCore = newCore();
    ProgramWindows next;
    next.create(*nextCore);
    next.mainfrm->starterTimer();
    prompts.answers = {true};
    // The backup step finds PreSave and asks. Yes loads the unfinished entry into the recorder
    // with its original start and marks it modified.
    next.mainfrm->backuptimerTimer();
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_TRUE(prompts.questions[0].startsWith("Unfinished entry has been found."))
        << prompts.questions[0].toStdString();
    EXPECT_EQ(nextCore->recorder().fields().started, "2026-03-02 08:00:00");
    EXPECT_TRUE(nextCore->recorder().fields().modified);
}

TEST_F(MainWindowTest, ClockLabelsMoveWhileTheDailyLimitWindowIsOpen) {
    // With ReminderMode=1 and a daily limit of one second, the limit window mesfrm opens on a tick
    // once two seconds have passed.
    writeFile("tallyhour.ini", "[Settings]\nReminderMode=1\nDailyLimit=00:00:01\n");
    Tmainfrm& w = create();
    w.show();
    clock.advance(2);
    w.starterTimer();
    auto* runtime = control<QLabel>("currentruntime");
    // Safety net: a window that blocks the tick would otherwise hang the test.
    QTimer::singleShot(10000, windows.mesfrm.get(), [this] { windows.mesfrm->reject(); });
    // The test waits up to five seconds for the limit window to appear.
    ASSERT_TRUE(support::waitUntil([&] { return windows.mesfrm->isVisible(); }, 5s));
    const QString atNotice = runtime->text();
    clock.advance(30);
    // Once the clock moves on, the running-time label must change while mesfrm is still open,
    // which shows that ticks keep running under the window.
    EXPECT_TRUE(support::waitUntil([&] { return runtime->text() != atNotice; }, 5s))
        << "the running time stood still while the window was open";
    EXPECT_TRUE(windows.mesfrm->isVisible());
    windows.mesfrm->accept();
}

TEST_F(MainWindowTest, TickErrorShowsTheBoxAfterTheControlsShowThePause) {
    Tmainfrm& w = create();
    w.starterTimer();
    bool pausedShown = false;
    // onErrorBox runs while the error box is being shown. It records whether the pause state was
    // already visible at that moment: the inactive label, restart enabled and the tick timer
    // stopped.
    prompts.onErrorBox = [&] {
        pausedShown = !control<QLabel>("state2")->isHidden() &&
                      control<QToolButton>("restartbtn")->isEnabled() &&
                      !control<QTimer>("tlytimer")->isActive();
    };
    // An unparsable restart time makes the next tick fail.
    core->recorder().fields().restart = QStringLiteral("not a moment");
    clock.advance(1);
    w.tlytimerTimer();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(pausedShown);
}

TEST_F(MainWindowTest, BackupStepCreatesTheFolderAndRecordsTheSessionStart) {
    Tmainfrm& w = create();
    w.starterTimer();
    // The first backup step creates the backup folder, writes the session start to PreSave and
    // stops its own timer. The later stop clears PreSave.
    w.backuptimerTimer();
    EXPECT_TRUE(QFileInfo(path("backup")).isDir());
    EXPECT_EQ(core->settings().text("PreSave"), "2026-03-02 08:00:00");
    EXPECT_FALSE(control<QTimer>("backuptimer")->isActive());
    control<QToolButton>("stopbtn")->click();
    EXPECT_EQ(core->settings().text("PreSave"), "");
}

// A program folder the user cannot write: the data goes to the data folder, the shipped
// language files are still read beside the program.
TEST_F(MainWindowTest, DataFilesGoToTheDataFolderAndLanguagesComeFromTheProgramFolder) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // The settings file is placed in a separate data folder. Its AppDir entry names the current
    // program folder, so no "folder moved" notice is expected.
    dataFolder = data.path() + QLatin1Char('/');
    {
        QFile settings(dataFolder + "tallyhour.ini");
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Settings]\nLanguage=Mine.lng\nMakeBackup=1\nAppDir=" + folder().toUtf8() +
                       "\n");
    }
    // The language file lives beside the program and overrides one caption. The new exit button
    // text proves it was read from there.
    ASSERT_TRUE(QDir(dir.path()).mkdir("language"));
    writeFile("language/Mine.lng", "[mainfrm]\nexitbtn.Caption=Leave\n");

    Tmainfrm& w = create();
    w.starterTimer();
    w.backuptimerTimer();
    clock.advance(60);
    w.tlytimerTimer();
    control<QToolButton>("stopbtn")->click();

    EXPECT_TRUE(prompts.notices.isEmpty()) << "the program folder did not move";
    EXPECT_EQ(control<QToolButton>("exitbtn")->text(), "Leave");
    EXPECT_EQ(core->currentFile(), dataFolder + "default.tly");
    EXPECT_EQ(control<QLabel>("statpanel")->text(), dataFolder + "default.tly");
    // Every file the program writes lands in the data folder, and the program folder holds nothing
    // but the language folder.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"backup", "default.tly", "log.ini", "tallyhour.ini"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"language"});
    EXPECT_EQ(core->records().rowCount(), 1);
}

TEST_F(MainWindowTest, AllFifteenWindowsExistInOrder) {
    create();
    QStringList names;
    // windows.all() must yield all fifteen windows in creation order, identified by object name.
    for (QWidget* window : windows.all()) {
        names << window->objectName();
    }
    EXPECT_EQ(names, QStringList({"mainfrm", "dbfrm", "settingsfrm", "aboutfrm", "lastrecordfrm",
                                  "mesfrm", "reportfrm", "editfrm", "reminderfrm", "remfrm",
                                  "remmesfrm", "appfrm", "newappfrm", "holidayfrm", "stopperfrm"}));
}

} // namespace
