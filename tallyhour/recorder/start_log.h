#pragma once

#include "platform/clock.h"
#include "platform/regional_format.h"

#include <QStringList>

// The start log: one line per start step, its tag followed by the local date and time. It is
// kept in memory and saved over "log.ini" at fixed points of the start.
class StartLog {
public:
    StartLog(const Clock& clock, const RegionalFormat& format) : clock_(clock), format_(format) {}

    void clear() { lines_.clear(); }
    void add(const QString& tag);
    const QStringList& lines() const { return lines_; }
    // Replaces the file with the lines; throws InOutError when it cannot be written.
    void save(const QString& path) const;

private:
    const Clock& clock_;
    const RegionalFormat& format_;
    QStringList lines_;
};
