#include "tallyhour/windows/main_window.h"

#include "platform/version_info.h"
#include "tallyhour/recorder/backup.h"
#include "tallyhour/recorder/language_selection.h"
#include "tallyhour/recorder/location_check.h"
#include "tallyhour/recorder/log_database.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/windows/mesfrm.h"
#include "tallyhour/windows/program_environment.h"
#include "tallyhour/windows/program_windows.h"
#include "tallyhour/windows/status_images.h"
#include "ui/error_text.h"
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
const QString kSettings = QStringLiteral("Settings");
constexpr int kNormalHeightLimit = 610;
constexpr int kDesignHeight = 585;
constexpr int kDetailsHeight = 175;
constexpr int kBalloonTime = 10000;

void setText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) {
        edit->setText(text);
    }
}
} // namespace

Tmainfrm::Tmainfrm(ProgramEnvironment& environment, ProgramWindows& windows)
    : env_(environment), windows_(windows),
      settings_(std::make_unique<Settings>(
          environment.programFolder + QStringLiteral("tallyhour.ini"), environment.format)),
      startLog_(environment.clock, environment.format), datagrid_(logRecordColumns()),
      database_(std::make_unique<LogDatabase>(*settings_, environment.programFolder,
                                              environment.prompts,
                                              [this](int k) { return messages_.line(k); })) {
    setObjectName(QStringLiteral("mainfrm"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(designCaption_);
    setWindowIcon(programIcon());
    setFixedSize(512, kDesignHeight);
    buildControls();
    buildTray();

    recorder_ = std::make_unique<SessionRecorder>(
        env_.clock, *settings_, messages_, static_cast<RecorderView&>(*this), env_.prompts,
        RecordSink{datagrid_, [this] { return QFileInfo::exists(databasePath()); },
                   [this] { database_->scrambledSave(datagrid_, databasePath()); }},
        QString());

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
    connect(minimizebtn, &QToolButton::clicked, this, &Tmainfrm::hideToTray);
    connect(BacktoNormalMode1, &QAction::triggered, this, &Tmainfrm::restoreFromTray);
    connect(trayicon_, &TrayIcon::doubleClicked, this, &Tmainfrm::restoreFromTray);
    connect(trayicon_, &TrayIcon::clicked, this, [this] {
        showBalloon(QStringLiteral("Tallyhour"), messages_.line(4) + currentruntime->text());
    });
    connect(nosaving, &QCheckBox::toggled, this,
            [this](bool on) { recorder_->fields().noSaving = on; });
    connect(worktypeentry, &QCheckBox::toggled, this,
            [this](bool on) { recorder_->fields().workType = on; });
    connect(tlytimer, &QTimer::timeout, this, &Tmainfrm::tlytimerTimer);
    connect(breaktimer, &QTimer::timeout, this, &Tmainfrm::breaktimerTimer);
    connect(starter, &QTimer::timeout, this, &Tmainfrm::starterTimer);
    connect(backuptimer, &QTimer::timeout, this, &Tmainfrm::backuptimerTimer);
    // Keyboard preview: Alt+F4 is seen before the focused control.
    qApp->installEventFilter(this);

    lngmanager_.attach(this);
    FormCreate();
    refresh();
}

Tmainfrm::~Tmainfrm() {
    qApp->removeEventFilter(this);
}

QString Tmainfrm::databasePath() const {
    return statpanel->text();
}

void Tmainfrm::setDatabasePath(const QString& path) {
    statpanel->setText(path);
}

void Tmainfrm::FormCreate() {
    try {
        startLog_.clear();
        startLog_.add(QStringLiteral("formcreate.start --> "));
        // The task bar shows the window's own title on Linux desktops; a display name would be
        // appended to every window title, so the program's name is set as its application name.
        QApplication::setApplicationName(QStringLiteral("Tallyhour"));

        startLog_.add(QStringLiteral("database.check --> "));
        setDatabasePath(database_->selectAtStart(datagrid_));

        const QString version = readFileVersion(env_.executablePath);
        settings_->setText(QStringLiteral("CurrVer"), version);

        startLog_.add(QStringLiteral("defaults.set --> "));
        recorder_->setDefaults();

        startLog_.add(QStringLiteral("form.set --> "));
        if (settings_->text(QStringLiteral("Height_v4")).isEmpty()) {
            settings_->setInteger(QStringLiteral("Height_v4"), height());
            settings_->setInteger(QStringLiteral("FullHeight_v4"), height() + kDetailsHeight);
        }

        startLog_.add(QStringLiteral("special.actions.start --> "));
        recorder_->setUserName(env_.userName());
        if (env_.isAdministrator()) {
            administrator_ = true;
            setWindowTitle(QStringLiteral("^") + windowTitle());
        }

        startLog_.add(QStringLiteral("ballon.start --> "));
        showBalloon(QStringLiteral("Tallyhour"),
                    messages_.line(1) + env_.format.dateTimeText(env_.clock.now()));

        startLog_.add(QStringLiteral("language.set --> "));
        selectLanguage();

        setWindowTitle(windowTitle() + QStringLiteral(" v") + version);

        startLog_.add(QStringLiteral("timer.labels.set --> "));
        recorder_->setLimitLabels();

        startLog_.add(QStringLiteral("icons.set --> "));
        reminder->setVisible(settings_->integer(QStringLiteral("ReminderMode"), 0) != 0);
        updatecheck->setVisible(settings_->boolean(QStringLiteral("CheckForUpdates"), false));
        showrecord->setVisible(settings_->boolean(QStringLiteral("ShowLastRecord"), false));
        backupimg->setVisible(settings_->boolean(QStringLiteral("MakeBackup"), false));

        startLog_.add(QStringLiteral("breaklabel.set --> "));
        recorder_->setBreakLabel();

        startLog_.add(QStringLiteral("worktype.set --> "));
        recorder_->setWorkType();

        startLog_.add(QStringLiteral("formcreate.end --> "));
        startLog_.add(QStringLiteral("logs.first.save --> "));
        saveStartLog();
    } catch (const std::exception& error) {
        env_.prompts.errorBox(errorBoxText(error));
    }
}

void Tmainfrm::selectLanguage() {
    applyLanguage(env_.programFolder + QStringLiteral("language/"), *settings_, lngmanager_,
                  messages_);
}

void Tmainfrm::saveStartLog() {
    startLog_.save(env_.programFolder + QStringLiteral("log.ini"));
}

void Tmainfrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        // Texts that change every second must not lay the whole window out again: a label of
        // fixed size only repaints itself. The sizes are those of the first layout.
        for (QLabel* ticking :
             {breaklbl, currenttime, endtime, remainingtime, overtime, currentruntime}) {
            ticking->setFixedSize(ticking->size());
        }
        FormShow();
    }
}

void Tmainfrm::FormShow() {
    try {
        startLog_.add(QStringLiteral("formshow.start --> "));
        startLog_.add(QStringLiteral("reminders.check --> "));
        startLog_.add(QStringLiteral("startertimer.start --> "));
        starter->setSingleShot(true);
        starter->start();
        startLog_.add(QStringLiteral("formshow.end --> "));
        startLog_.add(QStringLiteral("logs.second.save --> "));
        saveStartLog();
    } catch (const std::exception& error) {
        env_.prompts.errorBox(QString::fromUtf8(error.what()));
    }
}

void Tmainfrm::starterTimer() {
    try {
        starter->stop();
        startLog_.add(QStringLiteral("startertimer.internal.start --> "));
        startLog_.add(QStringLiteral("tlytimer.start --> "));
        recorder_->startTicking();
        refresh();

        startLog_.add(QStringLiteral("application.path.check --> "));
        checkProgramLocation(*settings_, env_.programFolder, env_.prompts, messages_);

        startLog_.add(QStringLiteral("lastrecord.show.check --> "));
        startLog_.add(QStringLiteral("application.minimalize --> "));
        if (settings_->boolean(QStringLiteral("MinStart"), false)) {
            hideToTray();
        }
        startLog_.add(QStringLiteral("application.updates.check --> "));
        startLog_.add(QStringLiteral("backuptimer.start --> "));
        backuptimer->start();
        startLog_.add(QStringLiteral("startertimer.internal.end --> "));
        startLog_.add(QStringLiteral("apptimer.set --> "));
        startLog_.add(QStringLiteral("logs.third.save --> "));
        saveStartLog();
    } catch (const std::exception& error) {
        starter->stop();
        env_.prompts.errorBox(errorBoxText(error));
    }
}

void Tmainfrm::backuptimerTimer() {
    try {
        backuptimer->stop();
        startLog_.add(QStringLiteral("backuptimer.internal.start --> "));
        startLog_.add(QStringLiteral("backup.directory.check --> "));
        backup::ensureFolder(env_.programFolder);
        startLog_.add(QStringLiteral("backup.start --> "));
        backup::makeBackup(*settings_, env_.programFolder, databasePath(), env_.clock.now().date());
        startLog_.add(QStringLiteral("event.pre.save --> "));
        recorder_->preSave();
        refresh();
        startLog_.add(QStringLiteral("backuptimer.internal.end --> "));
        startLog_.add(QStringLiteral("logs.fourth.save --> "));
        saveStartLog();
    } catch (const std::exception& error) {
        backuptimer->stop();
        backupimg->hide();
        env_.prompts.errorBox(errorBoxText(error));
    }
}

void Tmainfrm::tlytimerTimer() {
    recorder_->tick();
    trayicon_->setHint(recorder_->trayHint());
    refresh();
}

void Tmainfrm::breaktimerTimer() {
    recorder_->breakTick();
    refresh();
}

bool Tmainfrm::runGuarded(const std::function<void()>& command) {
    bool done = true;
    try {
        command();
    } catch (const std::exception& error) {
        env_.prompts.errorBox(QString::fromUtf8(error.what()));
        done = false;
    }
    refresh();
    return done;
}

void Tmainfrm::pausebtnClick() {
    runGuarded([this] { recorder_->pause(); });
}

void Tmainfrm::restartbtnClick() {
    runGuarded([this] { recorder_->restart(); });
}

void Tmainfrm::stopbtnClick() {
    runGuarded([this] { recorder_->stop(); });
}

void Tmainfrm::exitbtnClick() {
    if (settings_->boolean(QStringLiteral("ConfirmExit"), true) &&
        !env_.prompts.question(messages_.line(0))) {
        return;
    }
    // A Stop that could not save keeps the program running: its record is only in memory.
    if (recorder_->sessionOpen() && !runGuarded([this] { recorder_->stop(); })) {
        return;
    }
    terminate();
}

void Tmainfrm::sessionEnding() {
    if (closing_) {
        return;
    }
    if (recorder_->stopEnabled()) {
        stopbtnClick();
    }
    terminate();
}

void Tmainfrm::terminate() {
    closing_ = true;
    QApplication::quit();
}

void Tmainfrm::showdetailsbtnClick() {
    int target;
    if (height() > kNormalHeightLimit) {
        target = settings_->integer(QStringLiteral("Height_v4"), 590);
        showdetailsbtn->setText(QStringLiteral("+"));
    } else {
        target = settings_->integer(QStringLiteral("FullHeight_v4"), 760);
        showdetailsbtn->setText(QStringLiteral("-"));
    }
    setFixedHeight(target);
    detailpanel->setVisible(target > kNormalHeightLimit);
}

void Tmainfrm::newfilebtnClick() {
    const QString name = QFileDialog::getSaveFileName(this, QString(), env_.programFolder,
                                                      QStringLiteral("Tallyhour file (*.tly)"),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) {
        return;
    }
    runGuarded([&] {
        if (const auto created = database_->newFile(datagrid_, name)) {
            setDatabasePath(*created);
        }
    });
}

void Tmainfrm::openfilebtnClick() {
    const QString name = QFileDialog::getOpenFileName(this, QString(), env_.programFolder,
                                                      QStringLiteral("Tallyhour file (*.tly)"));
    if (name.isEmpty()) {
        return;
    }
    runGuarded([&] { setDatabasePath(database_->openFile(datagrid_, name)); });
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
    showNormal();
    raise();
    activateWindow();
}

void Tmainfrm::showLimitWindow() {
    windows_.mesfrm->exec();
}

void Tmainfrm::showBalloon(const QString& title, const QString& text) {
    trayicon_->showBalloon(title, text, kBalloonTime);
}

void Tmainfrm::closeEvent(QCloseEvent* event) {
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
        if (key->key() == Qt::Key_F4 && (key->modifiers() & Qt::AltModifier) && widget &&
            widget->window() == this) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tmainfrm::refresh() {
    const SessionFields& f = recorder_->fields();
    breaklbl->setText(f.breakLabel);
    currenttime->setText(f.currenttime);
    endtime->setText(f.endtime);
    remainingtime->setText(f.remainingtime);
    overtime->setText(f.overtime);
    currentruntime->setText(f.currentruntime);
    days->setText(f.days);
    setText(started, f.started);
    setText(paused, f.paused);
    setText(restart, f.restart);
    setText(stopped, f.stopped);
    setText(pauseno, f.pauseno);
    setText(totaltime, f.totaltime);
    setText(breaktime, f.breaktime);
    if (nosaving->isChecked() != f.noSaving) {
        nosaving->setChecked(f.noSaving);
    }
    if (worktypeentry->isChecked() != f.workType) {
        worktypeentry->setChecked(f.workType);
    }

    QPalette palette = currentruntime->palette();
    const QColor colour = recorder_->limitPassed() ? QColor(0, 0, 255) : QColor(0, 128, 0);
    if (palette.color(QPalette::WindowText) != colour) {
        palette.setColor(QPalette::WindowText, colour);
        currentruntime->setPalette(palette);
    }

    pausebtn->setEnabled(recorder_->pauseEnabled());
    Pause1->setEnabled(recorder_->pauseEnabled());
    restartbtn->setEnabled(recorder_->restartEnabled());
    Restart1->setEnabled(recorder_->restartEnabled());
    stopbtn->setEnabled(recorder_->stopEnabled());
    Stop1->setEnabled(recorder_->stopEnabled());

    const CounterState state = recorder_->state();
    state1->setVisible(state == CounterState::Counting);
    state2->setVisible(state == CounterState::Paused);
    state3->setVisible(state == CounterState::Stopped);

    if (recorder_->tickRunning() != tlytimer->isActive()) {
        recorder_->tickRunning() ? tlytimer->start() : tlytimer->stop();
    }
    if (recorder_->breakClockRunning() != breaktimer->isActive()) {
        recorder_->breakClockRunning() ? breaktimer->start() : breaktimer->stop();
    }
}
