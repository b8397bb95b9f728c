#pragma once

#include "platform/error.h"
#include "tallyhour/tracking/usage_table.h"

#include <QString>

// The application usage files cannot be taken as they are: too few captions, or a damaged file
// that a commit must not write over.
TALLYHOUR_ERROR_CLASS(UsageFileError);

// The application usage table on disk: "apptrack.atc" holds the captions of all columns, one per
// line (8-bit text, CR LF), the first two being Start and End; "apptrack.atd" holds the rows as a
// grid text file.
struct UsageFiles {
    QString captions;
    QString rows;

    // The two files in a folder (with a trailing slash).
    static UsageFiles in(const QString& folder);

    // Loads the table: the captions of "apptrack.atc", or Start and End without it, then the rows
    // of "apptrack.atd" when it exists, with every empty cell "0". Throws InOutError for a file
    // that cannot be read, UsageFileError for fewer than two captions and GridError for a row with
    // more cells than there are captions; the rows before such a row stay.
    void load(UsageTable& usage) const;
    // Writes the captions, then the rows, each file replaced atomically. Captions go first: a
    // column whose caption is written but not yet its cells loads as zeros, while cells without a
    // caption would make the rows unreadable. Throws InOutError.
    void save(const UsageTable& usage) const;
};
