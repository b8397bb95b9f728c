#pragma once

#include "platform/atomic_file.h"
#include "tallyhour/recorder/settings.h"
#include "tallyhour/recorder/table.h"
#include "ui/prompts.h"

#include <QString>

#include <functional>
#include <optional>

// The log database files of the program folder: the scrambled save and load of a table through
// the work files "temp.tly" and "database.temp", the per-file "DbCrypt" flags of the settings,
// the choice of the file at start, "New file" and "Open file". Dialogs stay with the window: it
// passes the chosen names in and shows the returned path as the current log database file.
class LogDatabase {
public:
    // Line k of the message table at the moment of asking.
    using MessageLine = std::function<QString(int)>;

    // programFolder: where the work files, "default.tly" and relative file names live.
    LogDatabase(Settings& settings, const QString& programFolder, Prompts& prompts,
                MessageLine messageLine);
    LogDatabase(const LogDatabase&) = delete;
    LogDatabase& operator=(const LogDatabase&) = delete;

    // The file-system steps of the atomic replace of a log file; tests make one of them fail.
    void useAtomicWriteSteps(AtomicWriteSteps& steps) { steps_ = &steps; }

    // The program folder with a trailing "/".
    const QString& programFolder() const { return folder_; }
    // A name without folder lies in the program folder.
    QString fullPath(const QString& name) const;

    // Full path of the current log database file; empty before the start-up choice.
    const QString& currentPath() const { return current_; }
    // The scrambled save of the table to the current file.
    void saveCurrent(const Table& table);

    // Writes the table scrambled into the file, replacing it atomically, and flags the file
    // scrambled. Throws InOutError; the file is then as before.
    void scrambledSave(const Table& table, const QString& path);
    // Replaces the table's rows with those of the file, unscrambling them when the file is
    // flagged scrambled. Throws InOutError or GridError (see loadGridText); the file on disk is
    // never changed.
    void scrambledLoad(Table& table, const QString& path);

    // Chooses the log database file at start, creating "default.tly" when no file is known, and
    // loads it into the table. Returns its full path and records it as "DatabaseFileName".
    QString selectAtStart(Table& table);
    // "New file" with the name chosen in the save dialog: ".tly" is appended unless the name
    // ends in "tly"; an existing file is overwritten only when the user agrees (message line 2).
    // Returns the new, empty, current file, or nothing when the user declines. The table is
    // emptied only after the new file has been written.
    std::optional<QString> newFile(Table& table, const QString& chosenName);
    // "Open file" with the file chosen in the open dialog; a file without "DbCrypt" flag is
    // asked about (message line 59: is it scrambled?). Returns the new current file. When the
    // load fails the table and the current file stay as they were.
    QString openFile(Table& table, const QString& chosenPath);

    // The name "New file" uses: unchanged when its last three characters are exactly "tly".
    static QString withTlyExtension(const QString& name);

private:
    void load(Table& table, const QString& path, bool scrambled);
    // Refuses the work files as log database files: they are deleted after every operation.
    void rejectWorkFile(const QString& fullPath) const;
    // Refuses a file whose "DbCrypt" flag the settings file could not hold: without it the file
    // would be read as plain at the next start.
    void rejectUnflaggable(const QString& fullPath) const;
    void makeCurrent(const QString& fullPath, bool chosenByUser);

    Settings& settings_;
    QString folder_;
    QString current_;
    Prompts& prompts_;
    MessageLine messageLine_;
    AtomicWriteSteps fileSystem_;
    AtomicWriteSteps* steps_ = &fileSystem_;
};
