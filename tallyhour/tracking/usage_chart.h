#pragma once

#include "platform/regional_format.h"
#include "tallyhour/tracking/usage_table.h"

#include <QDate>
#include <QString>

#include <vector>

struct ProgramMinutes {
    QString program;
    qint64 minutes = 0;

    bool operator==(const ProgramMinutes&) const = default;
};

// The minutes of every program of the usage table, in column order, summed over the sessions
// that start on or after `from` and end by the end of `to` (midnight after it included).
// Programs without minutes in the range are there with 0. Throws ConvertError for a Start or End
// that is no date and time, or a program cell that is no integer.
std::vector<ProgramMinutes> minutesPerProgram(const UsageTable& usage, QDate from, QDate to,
                                              const RegionalFormat& format);

// The same sums, largest first; equal sums keep their order.
std::vector<ProgramMinutes> paretoOrder(std::vector<ProgramMinutes> sums);
