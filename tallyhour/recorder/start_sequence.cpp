/*
 * Runs the four stages of program start: formCreate, formShow, then starterTimer and
 * backuptimerTimer when the one-shot timers armed along the way fire. Every step first appends a
 * tag to the start log held by the program core, so the saved log shows how far a stage got before
 * an error. Each stage catches std::exception around its body, reports it through the core's
 * prompts and skips the rest of that stage. The core's settings, records, recorder and database
 * are shared by all stages. formShow arms the starter and starterTimer arms the backup timer, so a
 * later stage runs only when the earlier one reached that call.
 */
#include "tallyhour/recorder/start_sequence.h"

#include "platform/version_info.h"
#include "tallyhour/recorder/backup.h"
#include "tallyhour/recorder/language_selection.h"
#include "tallyhour/recorder/location_check.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/missing_work_days.h"
#include "tallyhour/recorder/program_core.h"
#include "ui/error_text.h"

namespace {
constexpr int kDetailsHeight = 175;
const QString kTitle = QStringLiteral("Tallyhour");
} // namespace

// Tags end in " --> ", and the log line appends the current date and time after it.
void StartSequence::tag(const char* tag) {
    core_.startLog().add(QString::fromLatin1(tag));
}

void StartSequence::formCreate() {
    const ProgramEnvironment& env = core_.environment();
    Settings& settings = core_.settings();
    SessionRecorder& recorder = core_.recorder();
    try {
        // Clearing first gives each program start a fresh log, which the stages then save at their
        // ends.
        core_.startLog().clear();
        tag("formcreate.start --> ");

        tag("database.check --> ");
        // The tag comes before the call, so a failure here shows as the last line of the saved
        // log.
        core_.database().selectAtStart(core_.records());

        const QString version = readFileVersion(env.executablePath);
        // The same version text is appended to the caption further down.
        settings.setText(QStringLiteral("CurrVer"), version);

        tag("defaults.set --> ");
        recorder.setDefaults();

        tag("form.set --> ");
        // A missing key reads as empty, so only a settings file without "Height_v4" gets heights:
        // the window height, and that height plus 175 as the full height; e.g. 400 gives
        // FullHeight_v4 = 575.
        if (settings.text(QStringLiteral("Height_v4")).isEmpty()) {
            const int height = view_.windowHeight();
            settings.setInteger(QStringLiteral("Height_v4"), height);
            settings.setInteger(QStringLiteral("FullHeight_v4"), height + kDetailsHeight);
        }

        tag("special.actions.start --> ");
        recorder.setUserName(env.userName());
        if (env.isAdministrator()) {
            core_.setAdministrator(true);
            // The caret goes in front of the caption here, and the version suffix is added at the
            // end later, so an administrator's caption carries both.
            view_.setCaption(QStringLiteral("^") + view_.caption());
        }

        tag("ballon.start --> ");
        view_.showBalloon(kTitle,
                          core_.messages().line(1) + env.format.dateTimeText(env.clock.now()));

        tag("language.set --> ");
        applyLanguage(core_.programFile(QStringLiteral("language/")), settings,
                      view_.formsLanguage(), core_.messages());

        // The caption is read again after the language step, so the suffix goes onto the caption
        // as it stands then.
        view_.setCaption(view_.caption() + QStringLiteral(" v") + version);

        tag("timer.labels.set --> ");
        recorder.setLimitLabels();

        tag("icons.set --> ");
        view_.showIndicators(Indicators::fromSettings(settings));

        tag("breaklabel.set --> ");
        recorder.setBreakLabel();

        tag("worktype.set --> ");
        recorder.setWorkType();

        tag("formcreate.end --> ");
        tag("logs.first.save --> ");
        core_.saveStartLog();
    } catch (const std::exception& error) {
        // Any failure skips the remaining steps, including this stage's log save.
        core_.prompts().errorBox(errorBoxText(error));
    }
    // Outside the guard, so the session is shown even when creation stopped part-way.
    view_.showSession();
}

void StartSequence::formShow() {
    // No guard of its own here: its errors reach the default error box, which shows the bare
    // message.
    try {
        tag("formshow.start --> ");
        tag("reminders.check --> ");
        // loadReminders catches its own errors, so a bad reminder file cannot keep the starter
        // from being armed.
        loadReminders();
        tag("startertimer.start --> ");
        // Without this call starterTimer never runs.
        view_.armStarter();
        tag("formshow.end --> ");
        tag("logs.second.save --> ");
        core_.saveStartLog();
    } catch (const std::exception& error) {
        // This stage shows error.what() as it is, while the other stages pass the error through
        // errorBoxText.
        core_.prompts().errorBox(QString::fromUtf8(error.what()));
    }
}

void StartSequence::loadReminders() {
    // A reminder file that cannot be read must not keep the session from counting: the error
    // is told, the file stays as it is, and the start goes on without its reminders.
    try {
        // Alerts are refreshed only when load reports true.
        if (core_.reminders().load(core_.environment().format)) {
            core_.reminderAlerts().refresh();
        }
    } catch (const std::exception& error) {
        core_.prompts().errorBox(errorBoxText(error));
    }
}

void StartSequence::starterTimer() {
    Settings& settings = core_.settings();
    try {
        tag("startertimer.internal.start --> ");

        tag("tlytimer.start --> ");
        // Ticking starts before the slower checks and dialogs below; showSession lets the window
        // run whatever timers the recorder now asks for.
        core_.recorder().startTicking();
        view_.showSession();

        tag("application.path.check --> ");
        checkProgramLocation(settings, core_.environment().programFolder, core_.prompts(),
                             core_.messages());

        tag("lastrecord.show.check --> ");
        const Table& records = core_.records();
        // For an empty table last is -1, and the last >= 0 test rules it out before cellView is
        // reached.
        const int last = records.rowCount() - 1;
        // A last row without End is a restart marker, not a record worth correcting.
        if (settings.boolean(QStringLiteral("ShowLastRecord"), false) && last >= 0 &&
            !records.cellView(FieldEnd, last).isEmpty()) {
            tag("lastrecord.show --> ");
            view_.showLastRecord(last);
        } else {
            tag("application.minimalize --> ");
            // MinStart is consulted only when the last record is not shown, so the details dialog
            // and hiding to the tray never both happen.
            if (settings.boolean(QStringLiteral("MinStart"), false)) {
                view_.hideToTray();
            }
        }

        tag("application.updates.check --> ");
        if (settings.boolean(QStringLiteral("CheckForUpdates"), false)) {
            view_.checkForUpdates();
        }

        tag("backuptimer.start --> ");
        // Armed before the tracker and missing-days steps, so a failure in those still leaves the
        // backup stage to run.
        view_.armBackupTimer();

        tag("startertimer.internal.end --> ");
        tag("apptimer.set --> ");
        try {
            view_.startAppTracker();
        } catch (const std::exception& error) {
            // A damaged tracking file is told, and costs neither the start log nor the
            // missing-work-days check.
            core_.prompts().errorBox(errorBoxText(error));
        }
        tag("logs.third.save --> ");
        core_.saveStartLog();

        // This check runs after the third save, so its tag reaches the file only with the backup
        // stage's save.
        if (settings.boolean(QStringLiteral("CheckMissingWorkDays"), false)) {
            tag("CheckMissingWorkDays --> ");
            // The callback lets the check open the holiday dialog through the view.
            checkMissingWorkDays(settings, core_.clock().now().date(), core_.prompts(),
                                 core_.messages(), [this] { view_.showMissingWorkDay(); });
        }
    } catch (const std::exception& error) {
        core_.prompts().errorBox(errorBoxText(error));
    }
}

void StartSequence::backuptimerTimer() {
    const QString folder = core_.environment().dataFolder;
    try {
        tag("backuptimer.internal.start --> ");
        tag("backup.directory.check --> ");
        // The folder step runs before the backup is written into that folder.
        backup::ensureFolder(folder);

        tag("backup.start --> ");
        backup::makeBackup(core_.settings(), folder, core_.currentFile(),
                           core_.clock().now().date());

        tag("event.pre.save --> ");
        // preSave runs only after the backup succeeded.
        core_.recorder().preSave();
        view_.showSession();

        tag("backuptimer.internal.end --> ");
        tag("logs.fourth.save --> ");
        core_.saveStartLog();
    } catch (const std::exception& error) {
        // On failure the backup indicator is hidden before the error box shows.
        view_.hideBackupIndicator();
        core_.prompts().errorBox(errorBoxText(error));
    }
}
