#pragma once

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "tallyhour/recorder/settings.h"
#include "ui/grid/table.h"
#include "ui/prompts.h"

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// A log file whose first bytes disagree with how it is to be read: flagged (or taken as)
// scrambled but stored plain, or the other way round. The file is left as it is.
TALLYHOUR_ERROR_CLASS(StoredFormError);

// The log database files of the program folder: the scrambled save and load of a table through
// the work files "temp.tly" and "database.temp", the per-file "DbCrypt" flags of the settings,
// the choice of the file at start, "New file" and "Open file", and the current log database file.
// Dialogs stay with the window: it passes the chosen names in.
//
// Every file written here starts with the grid text's mark FF FE, scrambled or not, so the first
// bytes tell how a file is stored; a load that finds them disagreeing with the flag (or with the
// user's answer) refuses the file rather than read it as unreadable rows that a later save would
// write over the log.
//
// Another writer may change the current file while the program runs (a log in a shared folder,
// another copy of the program). The program remembers a digest of the file's bytes as it last
// loaded or saved it, and how many rows of the main record table the file then held; the rows
// past that count are this run's additions (Stop and Restart only append).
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
    // How long saveCurrent waits for another writer's lock on the file; tests shorten it.
    void setLockTimeout(std::chrono::milliseconds timeout) { lockTimeout_ = timeout; }

    // The program folder with a trailing "/".
    const QString& programFolder() const { return folder_; }
    // A name without folder lies in the program folder.
    QString fullPath(const QString& name) const;

    // Writes the table scrambled into the file, replacing it atomically, and flags the file
    // scrambled; the flag is stored before the file is replaced. Throws InOutError, also when the
    // settings file does not take the flag; the file and its flag are then as before. A save to
    // the current file is taken as a save of the main record table.
    void scrambledSave(const Table& table, const QString& path);
    // Replaces the table's rows with those of the file, unscrambling them when the file is
    // flagged scrambled, and returns the digest of the file's bytes as read. Throws InOutError or
    // GridError (see loadGridText), and StoredFormError when the file's first bytes disagree with
    // its flag; the file on disk is never changed.
    QByteArray scrambledLoad(Table& table, const QString& path);

    // Full path of the current log database file; empty before the choice at start.
    const QString& currentPath() const { return current_; }
    // The scrambled save of the main record table to the current file. Throws InOutError when
    // there is none, or when it failed to load in this run: a file that could not be read is left
    // as it is. Holds the lock "<file>.lock" beside the file while it checks and replaces it, so
    // that writers who lock alike never interleave; InOutError when the lock is not had within
    // the timeout. When another writer changed the file since this program last loaded or saved
    // it, the file's rows are loaded (refused as a load refuses them: StoredFormError, GridError,
    // InOutError), this run's added rows are appended, and the result is saved and becomes the
    // table. On any error the file and the table stay as they were.
    void saveCurrent(Table& table);
    // The save of a copy of the current file's rows that was loaded apart from the main record
    // table (the database window's), under the same lock as saveCurrent. digestAtOpen: what
    // scrambledLoad returned for the copy; mainRowsAtOpen: the main table's row count then.
    // - File unchanged since then: the copy is saved.
    // - Changed only by this program's own saves meanwhile: the main table's rows from
    //   mainRowsAtOpen on (records stored while the copy was apart) are appended, then saved.
    // - Changed by another writer: overwriteOtherWriter() is asked, without the lock held; false
    //   writes nothing and returns false.
    // After the save the main table holds the rows written. On any error the file and both
    // tables stay as they were.
    bool saveCurrentFrom(const Table& copy, const QByteArray& digestAtOpen, Table& mainTable,
                         int mainRowsAtOpen, const std::function<bool()>& overwriteOtherWriter);

    // The log database file the start chooses, found without creating or recording anything:
    // the file named by "Database", else the one recorded as "DatabaseFileName" in the program
    // folder, else "default.tly" there (which may not exist yet). programFolder ends with "/".
    struct StartFile {
        QString path;
        // Found by the name recorded at an earlier start: its scrambled flag may still be stored
        // under the program folder of then ("AppDir"), at this path. Empty otherwise.
        QString earlierFlagPath;
        // Whether the start reads the file as scrambled.
        bool scrambled(const Settings& settings) const;
    };
    static StartFile startFile(const Settings& settings, const QString& programFolder);

    // Chooses the log database file at start, creating "default.tly" when no file is known, and
    // loads it into the table. Returns its full path and records it as "DatabaseFileName". The
    // file is current from before its load: when the load throws, it stays current, marked as
    // not loaded, and saveCurrent refuses to write over it.
    QString selectAtStart(Table& table);
    // "New file" with the name chosen in the save dialog: ".tly" is appended unless the name
    // ends in "tly"; an existing file is overwritten only when the user agrees (message line 2).
    // Returns the new, empty, current file, or nothing when the user declines. The table is
    // emptied only after the new file has been written.
    std::optional<QString> newFile(Table& table, const QString& chosenName);
    // "Open file" with the file chosen in the open dialog; a file without "DbCrypt" flag is
    // asked about (message line 59: is it scrambled?). Returns the new current file. When the
    // load or the flag's write fails the table and the current file stay as they were.
    QString openFile(Table& table, const QString& chosenPath);

    // The name "New file" uses: unchanged when its last three characters are exactly "tly".
    static QString withTlyExtension(const QString& name);

private:
    // The scrambled save; returns the digest of the bytes written.
    QByteArray save(const Table& table, const QString& fullPath);
    // expectation: why the file is read so ("is flagged scrambled"), for the error when its
    // first bytes say otherwise. Returns the digest of the file's bytes as read before the rows.
    QByteArray load(Table& table, const QString& path, bool scrambled, const QString& expectation);
    // Takes "<file>.lock" beside the current file; InOutError when it is not had in time.
    void lockCurrent(QLockFile& lock) const;
    // The current file's checks before any save into it.
    void requireCurrent() const;
    // Loads the current file's rows as another writer left them and appends the table's rows
    // from `ownRows` on.
    Table merged(const Table& table, int ownRows);
    void remember(const QByteArray& digest, int rows);
    QString flagExpectation(const QString& fullPath, bool scrambled) const;
    // Refuses the work files as log database files: they are deleted after every operation.
    void rejectWorkFile(const QString& fullPath) const;
    // Refuses a file whose "DbCrypt" flag the settings file could not hold: without it the file
    // would be read as plain at the next start.
    void rejectUnflaggable(const QString& fullPath) const;
    // Makes a file that loaded (or was created) the current one and records it in the settings.
    void makeCurrent(const QString& fullPath, bool chosenByUser, const QByteArray& digest,
                     int rows);

    Settings& settings_;
    QString folder_;
    Prompts& prompts_;
    MessageLine messageLine_;
    AtomicWriteSteps fileSystem_;
    AtomicWriteSteps* steps_ = &fileSystem_;
    QString current_;
    bool currentLoaded_ = false;
    // The current file as this program last loaded or saved it.
    QByteArray currentDigest_;
    int currentRows_ = 0;
    // Saves take milliseconds; a lock left by a writer that died is taken over at once on this
    // host, and after QLockFile's stale time (30 s) from another host.
    std::chrono::milliseconds lockTimeout_{5000};
};
