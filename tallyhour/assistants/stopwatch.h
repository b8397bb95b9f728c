#pragma once

#include "platform/clock.h"
#include "platform/regional_format.h"
#include "ui/grid/table.h"

#include <QDateTime>
#include <QString>

// The stopwatch: runs measured with Start and Stop, a total over the runs since Reset, and one
// table row per finished run. Times are always taken from the clock, never added up from ticks,
// so a late or missed tick only delays what the labels show.
class Stopwatch {
public:
    enum Column { StartColumn, StopTotalColumn, ActualRunColumn, ColumnCount };
    enum class State { Ready, Running, Stopped };

    Stopwatch(const Clock& clock, const RegionalFormat& format);

    State state() const { return state_; }
    bool canStart() const { return state_ != State::Running; }
    bool canStop() const { return state_ == State::Running; }
    bool canReset() const { return state_ == State::Stopped; }

    // The current run and the total of all runs since Reset, as "hh:mm:ss" of a day: 24 hours
    // and more wrap.
    const QString& watchText() const { return watch_; }
    const QString& totalText() const { return total_; }
    // Rows "Start" (the total when the run began), "Stop/Total Run" and "Actual Run".
    Table& runs() { return runs_; }
    const Table& runs() const { return runs_; }
    // The sum of the "Actual Run" cells as hours, minutes and seconds; the hours do not wrap,
    // since the sum is not a time of day.
    QString actualRunSumText() const;

    void start();
    // Brings the labels up to the clock while running.
    void tick();
    void stop();
    void reset();

private:
    const Clock& clock_;
    const RegionalFormat& format_;
    State state_ = State::Ready;
    QDateTime runStart_;
    // Seconds of the total at the last Start, which is also where the current run's row begins.
    int totalBase_ = 0;
    QString watch_;
    QString total_;
    Table runs_;
};
