#pragma once

#include <QString>

class DatabaseEditor;
class ProgramCore;

// The texts of the "Record Details" dialog's edits.
struct RecordTexts {
    QString start, end, totalTime, days, pauses, breakTime, userName, comment;
};

// The "Record Details" dialog's logic: correcting or deleting a record of the main record table
// (edit mode), or typing in a manual entry for the database window (new-entry mode). Save errors
// throw; the dialog then shows them and stays open.
class RecordDetails {
public:
    explicit RecordDetails(ProgramCore& core);

    // The texts of the main record table's row.
    RecordTexts editTexts(int row) const;
    // A manual entry goes into the current log file, so the dialog opens for one only when that
    // file is on disk.
    bool canAddEntry() const;
    // A manual entry's presets: Start and End now, a zero Total Time, the user's name.
    RecordTexts newEntryTexts() const;
    // The WORK box's start, in both modes: the stored default ("WorkType").
    bool defaultWork() const;

    // OK's first step: Start and End (when not empty) rewritten as parsed date-times, Total Time
    // as a parsed time, in this order. Returns whether a rewrite changed a text. A text that
    // does not parse throws ConvertError; the fields before it keep their rewritten texts.
    bool normalize(RecordTexts& texts) const;

    // FileNotFound: the current log file is not on disk; "File not found !" was shown and
    // nothing was written.
    enum class Outcome { Written, FileNotFound };
    // Writes the texts into the main table's row (Modified := changed; Auto, Project, WorkTime,
    // Holiday and Vacation kept) and saves the main table; "WorkType" := work.
    Outcome confirmEdit(int row, const RecordTexts& texts, bool work, bool changed);
    // Appends a manual entry to the database window's table, saves the main table and marks the
    // window changed; "WorkType" := work.
    Outcome confirmNew(DatabaseEditor& editor, const RecordTexts& texts, bool work, bool changed);
    // Asks "Are you sure ?"; Yes deletes the main table's row and saves the table. Returns
    // whether it was deleted.
    bool deleteRecord(int row);

private:
    bool currentFileMissing();

    ProgramCore& core_;
};
