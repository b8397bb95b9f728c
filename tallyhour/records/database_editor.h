#pragma once

#include "ui/grid/table.h"

#include <QByteArray>
#include <QString>

class ProgramCore;

// The database window's own copy of the current log file's records and whether it holds
// changes the file lacks. Nothing reaches the file before close() is answered Yes.
class DatabaseEditor {
public:
    explicit DatabaseEditor(ProgramCore& core);

    Table& table() { return table_; }
    const Table& table() const { return table_; }
    bool changed() const { return changed_; }
    void markChanged() { changed_ = true; }

    // Loads the current log file into the table and clears the changed flag; false, with nothing
    // loaded, when there is no current file on disk. Load errors throw (see
    // LogDatabase::scrambledLoad).
    bool open();

    // row < 0 does nothing. Asks "Are you sure ?"; Yes removes the row.
    void deleteRow(int row);
    // Asks "Are you sure ?"; Yes removes every row.
    void deleteAllRows();
    // row < 0 does nothing; no question.
    void flipWork(int row);
    // Appends a row of default cells and returns its index.
    int appendRecord();

    // "Create copy of this database file" with the name chosen in the save dialog (empty: the
    // dialog was cancelled). ".tly" is appended unless the name ends in exactly "tly"; an
    // existing file is overwritten only when the user agrees. The table, unsaved changes
    // included, is saved scrambled; the current file, the main record table and the changed
    // flag stay as they are. Returns whether the copy was written; save errors throw.
    bool createCopy(const QString& chosenName);

    // Close: with changes, asks whether to save them. No writes nothing; Yes saves the table into
    // the current file (LogDatabase::saveCurrentFrom), which the main record table then holds,
    // and clears the flag. Returns false only when the user declined to overwrite another
    // writer's change; save errors throw with the file whole and the flag still set.
    bool close();

private:
    ProgramCore& core_;
    Table table_;
    bool changed_ = false;
    // What close() needs to tell its own saves from another writer's.
    QByteArray digestAtOpen_;
    int mainRowsAtOpen_ = 0;
};
