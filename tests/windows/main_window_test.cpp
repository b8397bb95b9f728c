#include "tests/windows/window_fixture.h"

#include "platform/version_info.h"
#include "tallyhour/recorder/log_record.h"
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
#include <QTimer>
#include <QToolButton>

namespace {

using MainWindowTest = WindowFixture;

struct Expected {
    bool pause, restart, stop;
    int image; // 1 active, 2 inactive, 3 stopped
    bool tick, breakClock;
};

void expectState(Tmainfrm& w, const Expected& e) {
    EXPECT_EQ(w.pausebtn->isEnabled(), e.pause);
    EXPECT_EQ(w.Pause1->isEnabled(), e.pause);
    EXPECT_EQ(w.restartbtn->isEnabled(), e.restart);
    EXPECT_EQ(w.Restart1->isEnabled(), e.restart);
    EXPECT_EQ(w.stopbtn->isEnabled(), e.stop);
    EXPECT_EQ(w.Stop1->isEnabled(), e.stop);
    EXPECT_EQ(!w.state1->isHidden(), e.image == 1);
    EXPECT_EQ(!w.state2->isHidden(), e.image == 2);
    EXPECT_EQ(!w.state3->isHidden(), e.image == 3);
    EXPECT_EQ(w.tlytimer->isActive(), e.tick);
    EXPECT_EQ(w.breaktimer->isActive(), e.breakClock);
}

TEST_F(MainWindowTest, ButtonsFollowTheCounterStates) {
    Tmainfrm& w = create();
    EXPECT_EQ(w.databasePath(), path("default.tly"));
    EXPECT_EQ(w.started->text(), "2026-03-02 08:00:00");
    expectState(w, {true, false, true, 1, false, false});

    w.starterTimer();
    expectState(w, {true, false, true, 1, true, false});
    clock.advance(90);
    w.tlytimerTimer();
    EXPECT_EQ(w.currentruntime->text(), "00:01:30");
    EXPECT_EQ(w.trayicon().hint(), "Tallyhour - 00:01:30");

    w.pausebtn->click();
    expectState(w, {false, true, true, 2, false, true});
    EXPECT_EQ(w.paused->text(), "2026-03-02 08:01:30");
    EXPECT_EQ(w.pauseno->text(), "1");
    clock.advance(60);
    w.breaktimerTimer();
    EXPECT_EQ(w.findChild<QLabel*>("break")->text(), "00:01:00");

    w.Restart1->trigger();
    expectState(w, {true, false, true, 1, true, false});
    EXPECT_EQ(w.datagrid().rowCount(), 1);

    w.stopbtn->click();
    expectState(w, {false, true, false, 3, false, false});
    ASSERT_EQ(w.datagrid().rowCount(), 2);
    EXPECT_EQ(w.datagrid().cell(FieldUsername, 1), "alice");
    EXPECT_EQ(w.stopped->text(), "2026-03-02 08:02:30");
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
}

TEST_F(MainWindowTest, ExitAsksFirstWhenConfirmExitIsMissing) {
    Tmainfrm& w = create();
    prompts.answers = {false};
    w.exitbtn->click();
    ASSERT_EQ(prompts.questions, QStringList{"Are you sure ?"});
    EXPECT_TRUE(w.recorder().sessionOpen());
    EXPECT_EQ(w.datagrid().rowCount(), 0);

    // Yes stops the running (here paused) session first, which stores it.
    w.pausebtn->click();
    prompts.answers = {true};
    w.Exit1->trigger();
    EXPECT_FALSE(w.recorder().sessionOpen());
    EXPECT_EQ(w.datagrid().rowCount(), 1);
}

TEST_F(MainWindowTest, ExitWithoutConfirmationAfterStopSavesNothingMore) {
    writeFile("tallyhour.ini", "[Settings]\nConfirmExit=0\n");
    Tmainfrm& w = create();
    w.stopbtn->click();
    w.exitbtnClick();
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(w.datagrid().rowCount(), 1);
}

TEST_F(MainWindowTest, ExitWhoseStopCannotSaveKeepsTheProgramRunning) {
    writeFile("tallyhour.ini", "[Settings]\nConfirmExit=0\n");
    Tmainfrm& w = create();
    // A folder in the way of the save's work file makes the save fail, also for root.
    ASSERT_TRUE(QDir(dir.path()).mkdir("temp.tly"));
    w.exitbtnClick();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains("temp.tly")) << prompts.errors[0].toStdString();
    // The record lives only in memory now: quitting would lose it.
    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    EXPECT_FALSE(close.isAccepted());
}

TEST_F(MainWindowTest, DetailToggleSwitchesBetweenStoredHeights) {
    writeFile("tallyhour.ini", "[Settings]\nHeight_v4=610\nFullHeight_v4=611\n");
    Tmainfrm& w = create();
    w.setFixedHeight(610);
    w.showdetailsbtn->click();
    EXPECT_EQ(w.height(), 611);
    EXPECT_EQ(w.showdetailsbtn->text(), "-");
    EXPECT_FALSE(w.detailpanel->isHidden());
    w.showdetailsbtn->click();
    EXPECT_EQ(w.height(), 610);
    EXPECT_EQ(w.showdetailsbtn->text(), "+");
    EXPECT_TRUE(w.detailpanel->isHidden());
}

TEST_F(MainWindowTest, FirstStartWritesHeightsAndTheFirstStartLog) {
    Tmainfrm& w = create();
    EXPECT_EQ(w.settings().integer("Height_v4", 0), 585);
    EXPECT_EQ(w.settings().integer("FullHeight_v4", 0), 760);
    EXPECT_EQ(w.height(), 585);
    QFile log(path("log.ini"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    QStringList tags;
    for (const QString& line : lines) {
        EXPECT_TRUE(line.endsWith("2026-03-02 08:00:00")) << line.toStdString();
        tags << line.section(" --> ", 0, 0);
    }
    EXPECT_EQ(tags, QStringList({"formcreate.start", "database.check", "defaults.set", "form.set",
                                 "special.actions.start", "ballon.start", "language.set",
                                 "timer.labels.set", "icons.set", "breaklabel.set", "worktype.set",
                                 "formcreate.end", "logs.first.save"}));
}

TEST_F(MainWindowTest, AdministratorCaptionStartsWithCaret) {
    administrator = true;
    Tmainfrm& w = create();
    EXPECT_TRUE(w.windowTitle().startsWith("^Tallyhour v")) << w.windowTitle().toStdString();
    EXPECT_TRUE(w.administrator());
}

TEST_F(MainWindowTest, OnlyExitAndSessionEndCloseTheWindow) {
    Tmainfrm& w = create();
    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    EXPECT_FALSE(close.isAccepted());

    QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QObject& filter = w;
    EXPECT_TRUE(filter.eventFilter(w.pausebtn, &altF4));

    w.sessionEnding();
    EXPECT_EQ(w.datagrid().rowCount(), 1);
    QCloseEvent closeAtEnd;
    QApplication::sendEvent(&w, &closeAtEnd);
    EXPECT_TRUE(closeAtEnd.isAccepted());
}

TEST_F(MainWindowTest, BackupStepCreatesTheFolderAndRecordsTheSessionStart) {
    Tmainfrm& w = create();
    w.starterTimer();
    w.backuptimerTimer();
    EXPECT_TRUE(QFileInfo(path("backup")).isDir());
    EXPECT_EQ(w.settings().text("PreSave"), "2026-03-02 08:00:00");
    EXPECT_FALSE(w.backuptimer->isActive());
    w.stopbtn->click();
    EXPECT_EQ(w.settings().text("PreSave"), "");
}

TEST_F(MainWindowTest, AllFifteenWindowsExistInOrder) {
    create();
    QStringList names;
    for (QWidget* window : windows.all()) {
        names << window->objectName();
    }
    EXPECT_EQ(names, QStringList({"mainfrm", "dbfrm", "settingsfrm", "aboutfrm", "lastrecordfrm",
                                  "mesfrm", "reportfrm", "editfrm", "reminderfrm", "remfrm",
                                  "remmesfrm", "appfrm", "newappfrm", "holidayfrm", "stopperfrm"}));
}

} // namespace
