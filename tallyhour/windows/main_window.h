#pragma once

#include "tallyhour/recorder/session_recorder.h"
#include "tallyhour/recorder/start_sequence.h"

#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;
class ProgramCore;
class TrayIcon;
struct ProgramWindows;

// The main window: shows the running session of the program's core, holds the tray icon and the
// buttons to every other window, and drives the start sequence with its timers. Its controls
// carry the names the translation files address them by.
class Tmainfrm : public QWidget, private RecorderView, private StartView {
    Q_OBJECT
public:
    Tmainfrm(ProgramCore& core, ProgramWindows& windows);
    ~Tmainfrm() override;

    // Commands of the buttons and the tray menu.
    void pausebtnClick();
    void restartbtnClick();
    void stopbtnClick();
    void exitbtnClick();
    void showdetailsbtnClick();
    void newfilebtnClick();
    void openfilebtnClick();
    void databasebtnClick();
    void exportbtnClick();
    void statisticsbtnClick();
    void editbtnClick();
    // "Reminders": the Reminder Form, modally.
    void calendarbtnClick();
    void settingsbtnClick();
    // "Stop Watch": every opening starts from zero.
    void TntSpeedButton2Click();
    // "App Tracker": the application tracker's window, modally.
    void apptrackerbtnClick();
    void restoreFromTray();
    // The application tracker's indicator.
    void showTrackingIndicator(bool shown);
    // Tray "About": the About window, modally.
    void About1Click();
    // The settings window stored new options: show the indicators and limit fields they set.
    void showOptions();

    // The desktop session ends for good: store the running session, without asking anything,
    // then quit.
    void sessionEnding();
    // A save point of the desktop session that the user may still cancel: the session goes on.
    void sessionCheckpoint();
    // Whether the program is ending: Exit or the end of the desktop session came.
    bool ending() const { return closing_; }

    // Timer handlers.
    void tlytimerTimer();
    void breaktimerTimer();
    void starterTimer();
    void backuptimerTimer();
    // The reminder check: shows the reminder message window when the next reminder is due.
    void remindertimerTimer();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildTray();
    // The next reminder due, its indicator and the reminder check's timer.
    void showNextReminder();
    // Runs a command under the default error box; false when it failed.
    bool runGuarded(const std::function<void()>& command);
    void terminate();

    // RecorderView and StartView
    void showLimitWindow() override;
    void showBalloon(const QString& title, const QString& text) override;
    void showSession() override;
    int windowHeight() const override;
    QString caption() const override;
    void setCaption(const QString& caption) override;
    FormsLanguage& formsLanguage() override;
    void showIndicators(const Indicators& indicators) override;
    void hideBackupIndicator() override;
    void armStarter() override;
    void armBackupTimer() override;
    void hideToTray() override;
    void checkForUpdates() override;
    void showLastRecord(int row) override;
    void showMissingWorkDay() override;
    void startAppTracker() override;

    ProgramCore& core_;
    ProgramWindows& windows_;
    StartSequence start_;
    bool shownOnce_ = false;
    bool closing_ = false;
    // What the next-reminder labels showed before a reminder was armed (the translated "n/a").
    bool reminderShown_ = false;
    QString noReminderName_;
    QString noReminderDate_;

    QToolButton* pausebtn = nullptr;
    QToolButton* restartbtn = nullptr;
    QToolButton* stopbtn = nullptr;
    QLabel* breaklbl = nullptr;
    QLabel* currenttime = nullptr;
    QLabel* endtime = nullptr;
    QLabel* remainingtime = nullptr;
    QLabel* overtime = nullptr;
    QListWidget* serverlist = nullptr;
    QLabel* currentruntime = nullptr;
    QLabel* days = nullptr;
    QPushButton* showdetailsbtn = nullptr;
    QCheckBox* nosaving = nullptr;
    QCheckBox* worktypeentry = nullptr;
    QWidget* detailpanel = nullptr;
    QLineEdit* started = nullptr;
    QLineEdit* paused = nullptr;
    QLineEdit* restart = nullptr;
    QLineEdit* stopped = nullptr;
    QLineEdit* pauseno = nullptr;
    QLineEdit* totaltime = nullptr;
    QLineEdit* breaktime = nullptr;
    QToolButton* editbtn = nullptr;
    QToolButton* newfilebtn = nullptr;
    QToolButton* openfilebtn = nullptr;
    QToolButton* databasebtn = nullptr;
    QToolButton* statisticsbtn = nullptr;
    QToolButton* exportbtn = nullptr;
    QToolButton* settingsbtn = nullptr;
    QToolButton* calendarbtn = nullptr;
    QToolButton* stopwatchbtn = nullptr;
    QToolButton* apptrackerbtn = nullptr;
    QToolButton* exitbtn = nullptr;
    QToolButton* minimizebtn = nullptr;
    QLabel* nextremindername = nullptr;
    QLabel* nextreminderdate = nullptr;
    QLabel* state1 = nullptr;
    QLabel* state2 = nullptr;
    QLabel* state3 = nullptr;
    QLabel* reminder = nullptr;
    QLabel* alarms = nullptr;
    QLabel* updatecheck = nullptr;
    QLabel* apptrack1 = nullptr;
    QLabel* showrecord = nullptr;
    QLabel* backupimg = nullptr;
    QStatusBar* statbar = nullptr;
    QLabel* statpanel = nullptr;
    QTimer* tlytimer = nullptr;
    QTimer* starter = nullptr;
    QTimer* breaktimer = nullptr;
    QTimer* backuptimer = nullptr;
    QTimer* remindertimer = nullptr;
    TrayIcon* trayicon = nullptr;
    QMenu* traypopup = nullptr;
    QAction* About1 = nullptr;
    QAction* Pause1 = nullptr;
    QAction* Restart1 = nullptr;
    QAction* Stop1 = nullptr;
    QAction* BacktoNormalMode1 = nullptr;
    QAction* Exit1 = nullptr;
};
