#pragma once

#include "tallyhour/recorder/message_table.h"
#include "tallyhour/recorder/session_recorder.h"
#include "tallyhour/recorder/settings.h"
#include "tallyhour/recorder/start_log.h"
#include "tallyhour/recorder/table.h"
#include "ui/translation_manager.h"

#include <QWidget>

#include <memory>

class LogDatabase;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QStatusBar;
class QTimer;
class QToolButton;
class QPushButton;
class TrayIcon;
struct ProgramEnvironment;
struct ProgramWindows;

// The main window: the running session, the tray icon and the buttons to every other window.
class Tmainfrm : public QWidget, private RecorderView {
    Q_OBJECT
public:
    Tmainfrm(ProgramEnvironment& environment, ProgramWindows& windows);
    ~Tmainfrm() override;

    SessionRecorder& recorder() { return *recorder_; }
    Settings& settings() { return *settings_; }
    MessageTable& messages() { return messages_; }
    TranslationManager& lngmanager() { return lngmanager_; }
    Table& datagrid() { return datagrid_; }
    const StartLog& startLog() const { return startLog_; }
    // Full path of the current log database file, as the status bar shows it.
    QString databasePath() const;
    bool administrator() const { return administrator_; }
    TrayIcon& trayicon() { return *trayicon_; }

    // Commands of the buttons and the tray menu.
    void pausebtnClick();
    void restartbtnClick();
    void stopbtnClick();
    void exitbtnClick();
    void showdetailsbtnClick();
    void newfilebtnClick();
    void openfilebtnClick();
    void hideToTray();
    void restoreFromTray();
    // The desktop session ends: store the running session, then quit.
    void sessionEnding();

    // Timer handlers.
    void tlytimerTimer();
    void breaktimerTimer();
    void starterTimer();
    void backuptimerTimer();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildTray();
    void FormCreate();
    void FormShow();
    void saveStartLog();
    void selectLanguage();
    // Shows the recorder's state in the controls and runs the timers it asks for.
    void refresh();
    // Runs a command under the default error box; false when it failed.
    bool runGuarded(const std::function<void()>& command);
    void setDatabasePath(const QString& path);
    void terminate();

    // RecorderView
    void showLimitWindow() override;
    void showBalloon(const QString& title, const QString& text) override;

    ProgramEnvironment& env_;
    ProgramWindows& windows_;
    std::unique_ptr<Settings> settings_;
    MessageTable messages_;
    TranslationManager lngmanager_;
    StartLog startLog_;
    Table datagrid_;
    std::unique_ptr<LogDatabase> database_;
    std::unique_ptr<SessionRecorder> recorder_;
    bool administrator_ = false;
    bool shownOnce_ = false;
    bool closing_ = false;
    QString designCaption_ = QStringLiteral("Tallyhour");

public:
    // Controls, named as the translation files address them.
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
    TrayIcon* trayicon_ = nullptr;
    QMenu* traypopup = nullptr;
    QAction* About1 = nullptr;
    QAction* Pause1 = nullptr;
    QAction* Restart1 = nullptr;
    QAction* Stop1 = nullptr;
    QAction* BacktoNormalMode1 = nullptr;
    QAction* Exit1 = nullptr;
};
