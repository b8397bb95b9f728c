/*
 * Implements the stopwatch with the labels kept as "HH:mm:ss" texts and turned back into seconds
 * when needed. Start fixes the run's start instant and the total so far, tick recomputes both
 * labels from the clock, and stop adds a row in the regional time format.
 */
#include "tallyhour/assistants/stopwatch.h"

#include <QTime>

namespace {
constexpr int kDay = 24 * 60 * 60;

// C++ keeps the sign of a remainder, so a negative count is shifted up by one day: -60 gives
// 86340.
int dayWrapped(qint64 seconds) {
    const qint64 wrapped = seconds % kDay;
    return static_cast<int>(wrapped < 0 ? wrapped + kDay : wrapped);
}

QString clockText(int seconds) {
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
}

// Inverse of clockText for the texts it produces; the labels are read back through it to get their
// seconds.
int secondsOf(const QString& clock) {
    return QTime(0, 0).secsTo(QTime::fromString(clock, QStringLiteral("HH:mm:ss")));
}
} // namespace

Stopwatch::Stopwatch(const Clock& clock, const RegionalFormat& format)
    : clock_(clock), format_(format), watch_(clockText(0)), total_(clockText(0)),
      runs_({{QStringLiteral("Start")},
             {QStringLiteral("Stop/Total Run")},
             {QStringLiteral("Actual Run")}}) {}

// Cells that do not parse in the regional format are left out of the sum. The hours are not
// wrapped: 90061 seconds gives "25:01:01".
QString Stopwatch::actualRunSumText() const {
    qint64 sum = 0;
    for (int row = 0; row < runs_.rowCount(); ++row) {
        if (const auto time = format_.parseTime(runs_.cellView(ActualRunColumn, row))) {
            sum += QTime(0, 0).secsTo(*time);
        }
    }
    return QStringLiteral("%1:%2:%3")
        .arg(sum / 3600, 2, 10, QLatin1Char('0'))
        .arg(sum / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(sum % 60, 2, 10, QLatin1Char('0'));
}

void Stopwatch::start() {
    if (!canStart()) {
        return;
    }
    runStart_ = clock_.now();
    // The total is read back from its label, so after a stop the next run continues from the total
    // that was shown.
    totalBase_ = secondsOf(total_);
    state_ = State::Running;
    tick();
}

void Stopwatch::tick() {
    if (state_ != State::Running) {
        return;
    }
    // A clock set back shows the run as zero rather than as the end of a day.
    const int run = dayWrapped(std::max<qint64>(0, runStart_.secsTo(clock_.now())));
    watch_ = clockText(run);
    // The total is the base plus this run, wrapped to one day like the run itself.
    total_ = clockText(dayWrapped(qint64(secondsOf(watch_)) + totalBase_));
}

void Stopwatch::stop() {
    if (!canStop()) {
        return;
    }
    // The run ends now, not at the last tick.
    tick();
    state_ = State::Stopped;
    const int total = secondsOf(total_);
    const QString start = format_.timeText(QTime(0, 0).addSecs(totalBase_));
    // The difference is wrapped again because the total may have passed midnight: base 86340 and a
    // 120-second run give a total of 60, and dayWrapped(60 - 86340) is 120.
    const QString actual = format_.timeText(QTime(0, 0).addSecs(dayWrapped(total - totalBase_)));
    const QStringView cells[] = {start, total_, actual};
    runs_.addRow(cells);
}

void Stopwatch::reset() {
    state_ = State::Ready;
    watch_ = clockText(0);
    total_ = clockText(0);
    totalBase_ = 0;
    runs_.clear();
}
