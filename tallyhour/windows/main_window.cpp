/*
 * Acts as the main window and as the core's RecorderView and StartView, so the session recorder
 * and the start sequence call back into it to redraw, arm timers and open other windows. Button,
 * tray and timer handlers forward to the core or to the windows held in ProgramWindows. Most
 * session commands go through runGuarded, which redraws with showSession and shows any exception
 * in an error box. showSession copies the recorder's fields into the controls and starts or stops
 * the tick and break timers to match the recorder, so those timers follow recorder state. A close
 * is refused until closing_ is set by Exit or by the end of the desktop session, and an
 * application-wide event filter swallows Alt+F4 and catches quits the program did not request.
 */
#include "tallyhour/windows/main_window.h"

#include "tallyhour/recorder/desktop_session_end.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/program_core.h"
#include "tallyhour/windows/aboutfrm.h"
#include "tallyhour/windows/appfrm.h"
#include "tallyhour/windows/dbfrm.h"
#include "tallyhour/windows/editfrm.h"
#include "tallyhour/windows/holidayfrm.h"
#include "tallyhour/windows/lastrecordfrm.h"
#include "tallyhour/windows/mesfrm.h"
#include "tallyhour/windows/program_windows.h"
#include "tallyhour/windows/reminderfrm.h"
#include "tallyhour/windows/remmesfrm.h"
#include "tallyhour/windows/reportfrm.h"
#include "tallyhour/windows/settingsfrm.h"
#include "tallyhour/windows/status_images.h"
#include "tallyhour/windows/stopperfrm.h"
#include "tallyhour/windows/update_check_run.h"
#include "ui/error_text.h"
#include "ui/export/table_export_source.h"
#include "ui/export_window.h"
#include "ui/open_box.h"
#include "ui/tray_icon.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace {
// A height above this counts as expanded; showdetailsbtnClick compares the current height against
// it to decide which way to toggle.
constexpr int kNormalHeightLimit = 610;
// The collapsed height the window has at construction, below kNormalHeightLimit.
constexpr int kDesignHeight = 585;
// Display time passed with every tray balloon this window shows.
constexpr int kBalloonTime = 10000;
const QString kTitle = QStringLiteral("Tallyhour");

// Writes only on a real difference, so the once-a-second redraw leaves controls with unchanged
// text untouched.
void setText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) {
        edit->setText(text);
    }
}

void setText(QLabel* label, const QString& text) {
    if (label->text() != text) {
        label->setText(text);
    }
}
} // namespace

Tmainfrm::Tmainfrm(ProgramCore& core, ProgramWindows& windows)
    : core_(core), windows_(windows), start_(core, static_cast<StartView&>(*this)) {
    setObjectName(QStringLiteral("mainfrm"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(kTitle);
    setWindowIcon(programIcon());
    setFixedSize(512, kDesignHeight);
    buildControls();
    buildTray();
    // From here on the recorder calls back into this window, so buildControls and buildTray must
    // already have created every control it touches.
    core_.recorder().setView(static_cast<RecorderView&>(*this));

    connect(pausebtn, &QToolButton::clicked, this, &Tmainfrm::pausebtnClick);
    connect(Pause1, &QAction::triggered, this, &Tmainfrm::pausebtnClick);
    connect(restartbtn, &QToolButton::clicked, this, &Tmainfrm::restartbtnClick);
    connect(Restart1, &QAction::triggered, this, &Tmainfrm::restartbtnClick);
    connect(stopbtn, &QToolButton::clicked, this, &Tmainfrm::stopbtnClick);
    connect(Stop1, &QAction::triggered, this, &Tmainfrm::stopbtnClick);
    connect(exitbtn, &QToolButton::clicked, this, &Tmainfrm::exitbtnClick);
    connect(Exit1, &QAction::triggered, this, &Tmainfrm::exitbtnClick);
    connect(showdetailsbtn, &QPushButton::clicked, this, &Tmainfrm::showdetailsbtnClick);
    connect(newfilebtn, &QToolButton::clicked, this, &Tmainfrm::newfilebtnClick);
    connect(openfilebtn, &QToolButton::clicked, this, &Tmainfrm::openfilebtnClick);
    connect(databasebtn, &QToolButton::clicked, this, &Tmainfrm::databasebtnClick);
    connect(settingsbtn, &QToolButton::clicked, this, &Tmainfrm::settingsbtnClick);
    connect(exportbtn, &QToolButton::clicked, this, &Tmainfrm::exportbtnClick);
    connect(statisticsbtn, &QToolButton::clicked, this, &Tmainfrm::statisticsbtnClick);
    connect(editbtn, &QToolButton::clicked, this, &Tmainfrm::editbtnClick);
    connect(stopwatchbtn, &QToolButton::clicked, this, &Tmainfrm::TntSpeedButton2Click);
    connect(apptrackerbtn, &QToolButton::clicked, this, &Tmainfrm::apptrackerbtnClick);
    connect(minimizebtn, &QToolButton::clicked, this, &Tmainfrm::hideToTray);
    connect(BacktoNormalMode1, &QAction::triggered, this, &Tmainfrm::restoreFromTray);
    connect(About1, &QAction::triggered, this, &Tmainfrm::About1Click);
    connect(trayicon, &TrayIcon::doubleClicked, this, &Tmainfrm::restoreFromTray);
    connect(trayicon, &TrayIcon::clicked, this,
            [this] { showBalloon(kTitle, core_.messages().line(4) + currentruntime->text()); });
    // The two checkboxes write straight into the recorder's fields; showSession sets them back
    // only when they differ, so the round trip settles at once.
    connect(nosaving, &QCheckBox::toggled, this,
            [this](bool on) { core_.recorder().fields().noSaving = on; });
    connect(worktypeentry, &QCheckBox::toggled, this,
            [this](bool on) { core_.recorder().fields().workType = on; });
    connect(tlytimer, &QTimer::timeout, this, &Tmainfrm::tlytimerTimer);
    connect(breaktimer, &QTimer::timeout, this, &Tmainfrm::breaktimerTimer);
    connect(starter, &QTimer::timeout, this, &Tmainfrm::starterTimer);
    connect(backuptimer, &QTimer::timeout, this, &Tmainfrm::backuptimerTimer);
    connect(remindertimer, &QTimer::timeout, this, &Tmainfrm::remindertimerTimer);
    connect(calendarbtn, &QToolButton::clicked, this, &Tmainfrm::calendarbtnClick);
    connect(&core_.reminderAlerts(), &ReminderAlerts::refreshed, this, &Tmainfrm::showNextReminder);
    // Keyboard preview, so that Alt+F4 is seen before the focused control, and the
    // application's quit requests, which the desktop sends when its session ends.
    qApp->installEventFilter(this);

    windows_.lngmanager.attach(this);
    // The start sequence begins last, once the controls, the tray, the recorder view and the
    // language manager are all in place.
    start_.formCreate();
}

Tmainfrm::~Tmainfrm() {
    // Both hooks are removed so that neither the application nor the recorder calls into this
    // window after it is gone.
    qApp->removeEventFilter(this);
    core_.recorder().clearView();
}

void Tmainfrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing fixes label sizes and starts the shown step of the start sequence;
    // later showings after hideToTray do neither.
    if (!shownOnce_) {
        shownOnce_ = true;
        // Texts that change every second must not lay the whole window out again: a label of
        // fixed size only repaints itself. The sizes are those of the first layout.
        for (QLabel* ticking :
             {breaklbl, currenttime, endtime, remainingtime, overtime, currentruntime}) {
            ticking->setFixedSize(ticking->size());
        }
        // Runs after the labels got their fixed sizes, so any text the step sets cannot resize
        // them.
        start_.formShow();
    }
}

// Each start step runs once, whoever calls it: its timer goes off before anything else.
void Tmainfrm::starterTimer() {
    starter->stop();
    start_.starterTimer();
}

void Tmainfrm::backuptimerTimer() {
    backuptimer->stop();
    start_.backuptimerTimer();
}

void Tmainfrm::tlytimerTimer() {
    // Each tick first advances the recorder and then redraws from its fields.
    core_.recorder().tick();
    showSession();
}

void Tmainfrm::breaktimerTimer() {
    core_.recorder().breakTick();
    showSession();
}

void Tmainfrm::remindertimerTimer() {
    ReminderAlerts& alerts = core_.reminderAlerts();
    try {
        // A check that refreshed has shown its outcome through refreshed().
        const std::optional<Reminder> fired = alerts.check();
        if (fired) {
            // The check is off before the window opens: the tick does not come again while it
            // shows. Its closing refreshes, which may meet a Date text that does not read.
            showNextReminder();
            windows_.remmesfrm->showReminder(*fired);
        }
    } catch (const std::exception& error) {
        // The check stays off until the next refresh that works.
        showNextReminder();
        core_.prompts().errorBox(errorBoxText(error));
    }
}

void Tmainfrm::showNextReminder() {
    const ReminderAlerts& alerts = core_.reminderAlerts();
    // While a reminder is armed its name and date are shown; the first time, the placeholder texts
    // are saved so they can be put back when none is armed.
    if (alerts.armed()) {
        if (!reminderShown_) {
            noReminderName_ = nextremindername->text();
            noReminderDate_ = nextreminderdate->text();
            reminderShown_ = true;
        }
        setText(nextremindername, alerts.name());
        setText(nextreminderdate, alerts.date());
    } else if (reminderShown_) {
        setText(nextremindername, noReminderName_);
        setText(nextreminderdate, noReminderDate_);
        reminderShown_ = false;
    }
    alarms->setVisible(alerts.armed());
    // The timer is switched only on a mismatch, because QTimer::start on a running timer restarts
    // its interval.
    if (alerts.checking() != remindertimer->isActive()) {
        alerts.checking() ? remindertimer->start() : remindertimer->stop();
    }
}

void Tmainfrm::calendarbtnClick() {
    windows_.reminderfrm->showReminders();
}

// Both paths redraw, so the controls always reflect what the command left; the return value lets
// callers stop a longer sequence.
bool Tmainfrm::runGuarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        // The controls show what the command left before the box says why it stopped.
        showSession();
        core_.prompts().errorBox(QString::fromUtf8(error.what()));
        return false;
    }
    showSession();
    return true;
}

void Tmainfrm::pausebtnClick() {
    runGuarded([this] { core_.recorder().pause(); });
}

void Tmainfrm::restartbtnClick() {
    runGuarded([this] { core_.recorder().restart(); });
}

void Tmainfrm::stopbtnClick() {
    runGuarded([this] { core_.recorder().stop(); });
}

void Tmainfrm::exitbtnClick() {
    if (core_.settings().boolean(QStringLiteral("ConfirmExit"), true) &&
        !core_.prompts().question(core_.messages().line(0))) {
        return;
    }
    // A Stop that could not save keeps the program running: its record is only in memory.
    if (core_.recorder().sessionOpen() && !runGuarded([this] { core_.recorder().stop(); })) {
        return;
    }
    terminate();
}

void Tmainfrm::sessionEnding() {
    // Repeated notices are ignored; closing_ is set before storing so closeEvent and the Quit
    // check in eventFilter already treat the program as ending.
    if (closing_) {
        return;
    }
    closing_ = true;
    storeAtDesktopSessionEnd(core_);
    showSession();
    terminate();
}

void Tmainfrm::sessionCheckpoint() {
    checkpointForDesktopSession(core_);
}

void Tmainfrm::terminate() {
    // Set before quitting so closeEvent accepts the closes that quitting causes.
    closing_ = true;
    // Before the main loop runs, quitting does nothing at all: the box must go by itself.
    closeOpenBox();
    QApplication::quit();
}

void Tmainfrm::showdetailsbtnClick() {
    int target;
    // Toggles by the current height: expanded goes to Height_v4 (default 590) with "+", collapsed
    // goes to FullHeight_v4 (default 760) with "-". From 585, 585 is not above 610, so the window
    // grows to 760 and the panel shows. The panel follows the target height, so a stored full
    // height of 610 or less keeps it hidden.
    if (height() > kNormalHeightLimit) {
        target = core_.settings().integer(QStringLiteral("Height_v4"), 590);
        showdetailsbtn->setText(QStringLiteral("+"));
    } else {
        target = core_.settings().integer(QStringLiteral("FullHeight_v4"), 760);
        showdetailsbtn->setText(QStringLiteral("-"));
    }
    setFixedHeight(target);
    detailpanel->setVisible(target > kNormalHeightLimit);
}

void Tmainfrm::newfilebtnClick() {
    const QString name = QFileDialog::getSaveFileName(
        this, QString(), core_.environment().dataFolder, QStringLiteral("Tallyhour file (*.tly)"),
        nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) {
        return;
    }
    // Capturing name by reference holds because runGuarded runs the command before returning.
    runGuarded([&] { core_.database().newFile(core_.records(), name); });
}

void Tmainfrm::databasebtnClick() {
    windows_.dbfrm->showDatabase();
}

void Tmainfrm::settingsbtnClick() {
    windows_.settingsfrm->showSettings();
}

void Tmainfrm::showOptions() {
    showIndicators(Indicators::fromSettings(core_.settings()));
    showSession();
}

void Tmainfrm::About1Click() {
    windows_.aboutfrm->exec();
}

void Tmainfrm::checkForUpdates() {
    runUpdateCheck(core_, windows_.updateAddresses, UpdateCheck::Variant::Silent);
}

void Tmainfrm::statisticsbtnClick() {
    windows_.reportfrm->showReport();
}

void Tmainfrm::exportbtnClick() {
    // Every record of the current log as loaded, whatever another window shows.
    ExportSettings settings;
    // The export title is the file name without its folder.
    settings.title = QFileInfo(core_.currentFile()).fileName();
    settings.exportDate = core_.clock().now();
    runExport(this, TableExportSource(core_.records(), kLogExportFieldLength), settings,
              core_.prompts());
}

void Tmainfrm::editbtnClick() {
    windows_.editfrm->openForRunningSession();
    // Redraws after the edit window returns so changes to the running session show at once.
    showSession();
}

void Tmainfrm::TntSpeedButton2Click() {
    // Resetting before exec is what makes every opening of the stop watch start from zero.
    windows_.stopperfrm->resetbtnClick();
    windows_.stopperfrm->exec();
}

void Tmainfrm::showLastRecord(int row) {
    windows_.lastrecordfrm->openEdit(row);
}

void Tmainfrm::apptrackerbtnClick() {
    windows_.appfrm->showTracking();
}

void Tmainfrm::showTrackingIndicator(bool shown) {
    apptrack1->setVisible(shown);
}

void Tmainfrm::startAppTracker() {
    windows_.appfrm->startUp();
}

void Tmainfrm::showMissingWorkDay() {
    windows_.holidayfrm->openForMissingDay();
}

void Tmainfrm::openfilebtnClick() {
    const QString name = QFileDialog::getOpenFileName(
        this, QString(), core_.environment().dataFolder, QStringLiteral("Tallyhour file (*.tly)"));
    if (name.isEmpty()) {
        return;
    }
    runGuarded([&] { core_.database().openFile(core_.records(), name); });
}

void Tmainfrm::hideToTray() {
    // Without a tray the window would be unreachable, so it goes to the task bar instead.
    if (TrayIcon::available()) {
        hide();
    } else {
        showMinimized();
    }
}

void Tmainfrm::restoreFromTray() {
    // showNormal undoes either a hide or a minimize; raise and activateWindow then bring the
    // window to the front.
    showNormal();
    raise();
    activateWindow();
}

void Tmainfrm::showLimitWindow() {
    // Modal, but without an event loop of its own, so the tick that opens it goes on counting.
    windows_.mesfrm->setWindowModality(Qt::ApplicationModal);
    windows_.mesfrm->show();
}

void Tmainfrm::showBalloon(const QString& title, const QString& text) {
    trayicon->showBalloon(title, text, kBalloonTime);
}

int Tmainfrm::windowHeight() const {
    return height();
}

QString Tmainfrm::caption() const {
    return windowTitle();
}

void Tmainfrm::setCaption(const QString& caption) {
    setWindowTitle(caption);
}

FormsLanguage& Tmainfrm::formsLanguage() {
    return windows_.lngmanager;
}

// Sets the four settings-driven indicators; the tracking and alarm images are set elsewhere.
void Tmainfrm::showIndicators(const Indicators& indicators) {
    reminder->setVisible(indicators.reminder);
    updatecheck->setVisible(indicators.updatecheck);
    showrecord->setVisible(indicators.showrecord);
    backupimg->setVisible(indicators.backupimg);
}

void Tmainfrm::hideBackupIndicator() {
    backupimg->hide();
}

void Tmainfrm::armStarter() {
    starter->start();
}

void Tmainfrm::armBackupTimer() {
    backuptimer->start();
}

void Tmainfrm::closeEvent(QCloseEvent* event) {
    // With closing_ unset every close request is ignored, so the window can only end through
    // terminate or sessionEnding.
    if (closing_) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool Tmainfrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* widget = qobject_cast<const QWidget*>(watched);
        // Alt+F4 is swallowed only for widgets inside this window, so other top-level windows
        // still close with it.
        if (key->key() == Qt::Key_F4 && (key->modifiers() & Qt::AltModifier) && widget &&
            widget->window() == this) {
            return true;
        }
    } else if (event->type() == QEvent::Quit && watched == qApp && !closing_) {
        // A quit that the program did not ask for comes from the desktop: its session manager
        // ends the session for good, while the connection to the display is still there.
        sessionEnding();
    }
    // All other events, and the Quit event after handling, go on to their target.
    return QWidget::eventFilter(watched, event);
}

// Redraws every session control from the recorder; setText skips unchanged texts, so calling this
// every second is cheap.
void Tmainfrm::showSession() {
    const SessionRecorder& recorder = core_.recorder();
    const SessionFields& f = recorder.fields();
    setText(breaklbl, f.breakLabel);
    setText(currenttime, f.currenttime);
    setText(endtime, f.endtime);
    setText(remainingtime, f.remainingtime);
    setText(overtime, f.overtime);
    setText(currentruntime, f.currentruntime);
    setText(days, f.days);
    setText(started, f.started);
    setText(paused, f.paused);
    setText(restart, f.restart);
    setText(stopped, f.stopped);
    setText(pauseno, f.pauseno);
    setText(totaltime, f.totaltime);
    setText(breaktime, f.breaktime);
    setText(statpanel, core_.currentFile());
    if (nosaving->isChecked() != f.noSaving) {
        nosaving->setChecked(f.noSaving);
    }
    if (worktypeentry->isChecked() != f.workType) {
        worktypeentry->setChecked(f.workType);
    }
    trayicon->setHint(recorder.trayHint());

    QPalette palette = currentruntime->palette();
    // The running time turns blue once the limit is passed and is green otherwise; the palette is
    // replaced only when the colour changes.
    const QColor colour = recorder.limitPassed() ? QColor(0, 0, 255) : QColor(0, 128, 0);
    if (palette.color(QPalette::WindowText) != colour) {
        palette.setColor(QPalette::WindowText, colour);
        currentruntime->setPalette(palette);
    }

    pausebtn->setEnabled(recorder.pauseEnabled());
    Pause1->setEnabled(recorder.pauseEnabled());
    restartbtn->setEnabled(recorder.restartEnabled());
    Restart1->setEnabled(recorder.restartEnabled());
    stopbtn->setEnabled(recorder.stopEnabled());
    Stop1->setEnabled(recorder.stopEnabled());

    const CounterState state = recorder.state();
    // The three counter images share one grid cell, so these flags decide which one is seen.
    state1->setVisible(state == CounterState::Counting);
    state2->setVisible(state == CounterState::Paused);
    state3->setVisible(state == CounterState::Stopped);

    // As with the reminder timer, the tick and break timers are switched only on a mismatch, so a
    // running timer is not restarted.
    if (recorder.tickRunning() != tlytimer->isActive()) {
        recorder.tickRunning() ? tlytimer->start() : tlytimer->stop();
    }
    if (recorder.breakClockRunning() != breaktimer->isActive()) {
        recorder.breakClockRunning() ? breaktimer->start() : breaktimer->stop();
    }
}
