#include "tallyhour/recorder/session_recorder.h"

#include "platform/error.h"
#include "tallyhour/recorder/log_record.h"
#include "ui/error_text.h"
#include "ui/prompts.h"

namespace {
// Notices before a window shows the session go nowhere.
class NoView final : public RecorderView {
public:
    void showLimitWindow() override {}
    void showBalloon(const QString&, const QString&) override {}
    void showSession() override {}
};
NoView noView;

const QString kPreSave = QStringLiteral("PreSave");
const QString kNotAvailable = QStringLiteral("n/a");
const QTime kDefaultDailyLimit(8, 0, 0);
constexpr qint64 kSecondsPerDay = 24 * 60 * 60;
} // namespace

SessionRecorder::SessionRecorder(const Clock& clock, Settings& settings,
                                 const MessageTable& messages, Prompts& prompts, RecordSink sink)
    : clock_(clock), settings_(settings), messages_(messages), view_(&noView), prompts_(prompts),
      sink_(std::move(sink)), texts_(settings.format()) {
    f_.currentruntime = texts_.zeroTime();
    f_.breakLabel = texts_.zeroTime();
    f_.days = QStringLiteral("0");
    f_.currenttime = kNotAvailable;
    f_.endtime = f_.remainingtime = f_.overtime = kNotAvailable;
}

void SessionRecorder::clearView() {
    view_ = &noView;
}

QString SessionRecorder::now() const {
    return texts_.dateTime(clock_.now());
}

void SessionRecorder::setDefaults() {
    f_.currentruntime = texts_.zeroTime();
    f_.totaltime = texts_.zeroTime();
    f_.pauseno = QStringLiteral("0");
    if (f_.started.isEmpty()) {
        f_.started = now();
    }
    if (f_.restart.isEmpty()) {
        f_.restart = now();
    }
    sessionOpen_ = true;
}

void SessionRecorder::setLimitLabels() {
    f_.timestatus = kNotAvailable;
    if (settings_.integer(QStringLiteral("ReminderMode"), 0) != 0) {
        loadDailyLimit();
        f_.endtime = texts_.dateTime(texts_.toDateTime(f_.started).addSecs(dailyLimitSeconds_));
    } else {
        f_.endtime = f_.remainingtime = f_.overtime = kNotAvailable;
    }
}

void SessionRecorder::loadDailyLimit() {
    if (settings_.integer(QStringLiteral("ReminderMode"), 0) != 0) {
        dailyLimitSeconds_ = settings_.time(QStringLiteral("DailyLimit"), kDefaultDailyLimit)
                                 .msecsSinceStartOfDay() /
                             1000;
    }
}

void SessionRecorder::setBreakLabel() {
    f_.breakLabel = texts_.zeroTime();
}

void SessionRecorder::setWorkType() {
    f_.workType = settings_.boolean(QStringLiteral("WorkType"), false);
}

void SessionRecorder::showError(const std::exception& error) {
    // The timers keep firing in the box's nested event loop; their ticks wait until it closes,
    // so that a lasting error is not reported again every second.
    reportingError_ = true;
    prompts_.errorBox(errorBoxText(error));
    reportingError_ = false;
}

void SessionRecorder::pauseAndReport(const std::exception& error) {
    // Pause reads the session's texts too; when it fails as well, its error is the one shown,
    // since nothing may escape a timer's handler.
    try {
        pause();
    } catch (const std::exception& pauseError) {
        view_->showSession();
        showError(pauseError);
        return;
    }
    view_->showSession();
    showError(error);
}

void SessionRecorder::tick() {
    if (reportingError_) {
        return;
    }
    try {
        tickSteps();
    } catch (const std::exception& error) {
        tickRunning_ = false;
        state_ = CounterState::Stopped;
        pauseAndReport(error);
    }
}

void SessionRecorder::tickSteps() {
    const QDateTime current = clock_.now();
    const QDateTime restart = texts_.toDateTime(f_.restart);
    const qint64 counted = texts_.toSeconds(f_.totaltime);
    const qint64 run = restart.msecsTo(current) / 1000;
    f_.currentruntime = texts_.duration(counted + run);
    trayHint_ = QStringLiteral("Tallyhour - ") + f_.currentruntime;
    f_.currenttime = texts_.dateTime(current);
    f_.days = QString::number((counted + run) / kSecondsPerDay);

    if (settings_.integer(QStringLiteral("ReminderMode"), 0) == 0) {
        return;
    }
    const qint64 t = texts_.toSeconds(f_.currentruntime);
    const qint64 limit = dailyLimitSeconds_;
    if (t < limit) {
        f_.remainingtime = texts_.duration(limit - t);
        f_.overtime = kNotAvailable;
        f_.timestatus = QStringLiteral("NOK");
        return;
    }
    f_.overtime = texts_.duration(t - limit);
    f_.remainingtime = kNotAvailable;
    f_.timestatus = QStringLiteral("OK");
    if (t > limit && !limitNoticeGiven_) {
        limitNoticeGiven_ = true;
        // Set before the notice: a Stop that comes while it shows makes the next session green.
        limitPassed_ = true;
        if (settings_.integer(QStringLiteral("ReminderMode"), 0) == 1) {
            view_->showLimitWindow();
        } else {
            view_->showBalloon(QStringLiteral("Tallyhour"), messages_.line(3));
        }
    }
}

void SessionRecorder::breakTick() {
    if (reportingError_) {
        return;
    }
    try {
        breakSteps();
    } catch (const std::exception& error) {
        breakRunning_ = false;
        state_ = CounterState::Stopped;
        pauseAndReport(error);
    }
}

void SessionRecorder::breakSteps() {
    const QDateTime current = clock_.now();
    const qint64 before = texts_.toSeconds(f_.breaktime);
    const qint64 running = texts_.toDateTime(f_.paused).msecsTo(current) / 1000;
    f_.breakLabel = texts_.duration(before + running);
    f_.currenttime = texts_.dateTime(current);
}

void SessionRecorder::pause() {
    state_ = CounterState::Paused;
    tickRunning_ = false;
    f_.paused = now();
    f_.pauseno = QString::number(f_.pauseno.isEmpty() ? 1 : texts_.toInteger(f_.pauseno) + 1);
    f_.totaltime = f_.currentruntime;
    f_.stopped.clear();
    if (f_.breaktime.isEmpty()) {
        f_.breaktime = texts_.zeroTime();
    }
    breakRunning_ = true;
    if (listener_ != nullptr) {
        listener_->sessionPaused();
    }
}

void SessionRecorder::restart() {
    sessionOpen_ = true;
    state_ = CounterState::Counting;
    tickRunning_ = true;
    const QString moment = now();
    f_.restart = moment;
    f_.totaltime = f_.currentruntime;
    f_.paused.clear();
    const bool newSession = !f_.stopped.isEmpty();
    if (newSession) {
        f_.started = moment;
    }
    f_.stopped.clear();
    breakRunning_ = false;
    f_.breaktime = f_.breakLabel;
    // Stop cleared the mark; without a new one a kill would lose the whole new session. Before
    // the pre-save step has run, that step marks it.
    if (newSession && preSaveDone_) {
        markUnfinished();
    }

    Table& records = sink_.records;
    const int row = records.addRow();
    records.setCell(FieldStart, row, moment);
    if (sink_.fileExists()) {
        sink_.save();
    }
    updateEndTime();
    if (listener_ != nullptr) {
        listener_->sessionRestarted();
    }
}

void SessionRecorder::stop() {
    sessionOpen_ = false;
    state_ = CounterState::Stopped;
    tickRunning_ = false;
    f_.stopped = now();
    f_.totaltime = f_.currentruntime;

    if (sink_.fileExists() && !f_.noSaving) {
        Table& records = sink_.records;
        const int row = records.addRow();
        records.setCell(FieldStart, row, f_.started);
        records.setCell(FieldEnd, row, f_.stopped);
        records.setCell(FieldTotalTime, row, f_.totaltime);
        records.setCell(FieldPauses, row, f_.pauseno);
        records.setCell(FieldUsername, row, userName_);
        records.setCell(FieldComment, row, f_.comment);
        records.setChecked(FieldWork, row, f_.workType);
        records.setChecked(FieldModified, row, f_.modified);
        records.setChecked(FieldAuto, row, true);
        records.setCell(FieldDays, row, f_.days);
        records.setCell(FieldBreak, row, f_.breakLabel);
        records.setCell(FieldWorkTime, row, f_.timestatus);
        try {
            sink_.save();
        } catch (...) {
            // The record is only in memory now: the next start offers the session instead.
            try {
                markUnfinished();
            } catch (const std::exception&) {
                // the save's error is the one to report
            }
            throw;
        }
        settings_.setText(kPreSave, QString());
        if (listener_ != nullptr) {
            listener_->sessionSaved();
        }
    }

    f_.restart.clear();
    f_.paused.clear();
    f_.currentruntime = texts_.zeroTime();
    f_.totaltime = texts_.zeroTime();
    f_.pauseno = QStringLiteral("0");
    limitNoticeGiven_ = false;
    limitPassed_ = false;
    breakRunning_ = false;
    f_.breaktime = texts_.zeroTime();
    f_.breakLabel = texts_.zeroTime();
    f_.modified = false;
    f_.comment.clear();
    settings_.setDate(QStringLiteral("LastDate"), clock_.now().date());
}

void SessionRecorder::updateEndTime() {
    if (settings_.integer(QStringLiteral("ReminderMode"), 0) == 0 || f_.endtime == kNotAvailable) {
        return;
    }
    setEndTime();
}

void SessionRecorder::setEndTime() {
    const QTime limit = settings_.time(QStringLiteral("DailyLimit"), kDefaultDailyLimit);
    QDateTime end = texts_.toDateTime(f_.started).addSecs(limit.msecsSinceStartOfDay() / 1000);
    if (!f_.breaktime.isEmpty()) {
        end = end.addSecs(texts_.toSeconds(f_.breaktime));
    }
    f_.endtime = texts_.dateTime(end);
}

void SessionRecorder::limitSettingsChanged() {
    limitNoticeGiven_ = false;
    limitPassed_ = false;
    if (settings_.integer(QStringLiteral("ReminderMode"), 0) == 0) {
        f_.endtime = f_.remainingtime = f_.overtime = f_.timestatus = kNotAvailable;
        return;
    }
    loadDailyLimit();
    setEndTime();
}

void SessionRecorder::preSave() {
    preSaveDone_ = true;
    const QString unfinished = settings_.text(kPreSave);
    if (!unfinished.isEmpty() && !settings_.format().parseDateTime(unfinished)) {
        // A mark that is no moment (edited by hand, written under another regional format)
        // cannot be continued, and taken up it would replace the running session's start. The
        // running session is marked in its place before the box, so that a kill while the box
        // is open loses nothing more; the box names the old text for entering it by hand.
        settings_.setText(kPreSave, f_.restart);
        showError(ConvertError(QStringLiteral("The unfinished entry '%1' is not a valid date and "
                                              "time; the running session keeps its own start.")
                                   .arg(unfinished)
                                   .toStdString()));
        return;
    }
    if (!unfinished.isEmpty()) {
        const bool takeItUp = prompts_.question(messages_.line(16));
        if (!sessionOpen_) {
            // The session ended while the question was open (Exit, the end of the desktop
            // session), which closed it unanswered: the next start asks again. A mark that the
            // ending left for its own unsaved session stays.
            if (settings_.text(kPreSave).isEmpty()) {
                settings_.setText(kPreSave, unfinished);
            }
            return;
        }
        if (takeItUp) {
            f_.started = unfinished;
            f_.restart = unfinished;
            f_.modified = true;
            updateEndTime();
            // Stop stores the counters of the last tick: one that comes before the next tick
            // must already count from the old start.
            if (tickRunning_) {
                tick();
            }
        } else {
            settings_.setText(kPreSave, f_.restart);
        }
    }
    if (settings_.text(kPreSave).isEmpty()) {
        settings_.setText(kPreSave, f_.restart);
    }
}

void SessionRecorder::markUnfinished() {
    if (settings_.text(kPreSave).isEmpty() && !f_.started.isEmpty()) {
        settings_.setText(kPreSave, f_.started);
    }
}
