#pragma once

#include "ui/grid/table.h"

#include <QDate>
#include <QString>

class DatabaseEditor;
class ProgramCore;

enum class HolidayKind { Holiday, Vacation };

// The "Add Holiday - Vacation" dialog's logic: a zero-length record at noon of a chosen date,
// marked Holiday or Vacation, for a missing work day (straight into the main record table and
// the file) or for the database window (into its table). Save errors throw.
class HolidayEntry {
public:
    explicit HolidayEntry(ProgramCore& core);

    // The date the start-up check asked about ("AddMissingWorkDays"), today when there is none;
    // the key is deleted.
    QDate takeDateToShow();
    // "CheckMissingWorkDays": whether the start-up check looks for missing work days.
    bool checkMissingDays() const;
    // Written at once, also when the dialog is then cancelled.
    void setCheckMissingDays(bool on);

    // FileNotFound: the current log file is not on disk; "File not found !" was shown and
    // nothing was written.
    enum class Outcome { Written, FileNotFound };
    // The comment is the memo's text; its line breaks are stored as CR LF.
    // Appends the record to the main record table and saves it.
    Outcome addForMissingDay(QDate date, HolidayKind kind, const QString& comment);
    // Appends the record to the database window's table, saves the main record table and marks
    // the window changed.
    Outcome addToDatabase(DatabaseEditor& editor, QDate date, HolidayKind kind,
                          const QString& comment);

private:
    bool currentFileMissing();
    void writeRecord(Table& table, int row, QDate date, HolidayKind kind,
                     const QString& comment) const;

    ProgramCore& core_;
};
