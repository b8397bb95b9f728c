#include "tallyhour/recorder/log_database.h"

#include "platform/error.h"
#include "platform/whole_file.h"
#include "tallyhour/recorder/scrambler.h"
#include "tallyhour/recorder/work_file.h"
#include "ui/grid/grid_text_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <utility>
#include <vector>

namespace {

const QString kSaveWorkFile = QStringLiteral("temp.tly");
const QString kLoadWorkFile = QStringLiteral("database.temp");
const QString kDefaultFile = QStringLiteral("default.tly");
const QString kDatabase = QStringLiteral("Database");
const QString kDatabaseFileName = QStringLiteral("DatabaseFileName");
const QString kAppDir = QStringLiteral("AppDir");
constexpr int kOverwriteQuestion = 2;
constexpr int kScrambledQuestion = 59;

bool isFile(const QString& path) {
    return QFileInfo(path).isFile();
}

enum class StoredForm { Plain, Scrambled, Unknown };

bool isUtf16Mark(const QByteArray& start) {
    return start == QByteArrayLiteral("\xFF\xFE") || start == QByteArrayLiteral("\xFE\xFF");
}

// How a file is stored, told by its first two bytes: a UTF-16 mark as it is, or scrambled.
// Files from elsewhere, and a key under which both forms of the mark look alike, tell nothing.
StoredForm storedForm(QByteArray start) {
    if (start.size() < 2)
        return StoredForm::Unknown;
    start.truncate(2);
    const bool plain = isUtf16Mark(start);
    scramble(start);
    const bool scrambled = isUtf16Mark(start);
    if (plain == scrambled)
        return StoredForm::Unknown;
    return plain ? StoredForm::Plain : StoredForm::Scrambled;
}

QByteArray digestOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

void appendRow(Table& to, const Table& from, int row) {
    std::vector<QStringView> cells;
    cells.reserve(static_cast<size_t>(from.columnCount()));
    for (int c = 0; c < from.columnCount(); ++c)
        cells.push_back(from.cellView(c, row));
    to.addRow(cells);
}

QString lockProblem(QLockFile::LockError error, const QString& path) {
    if (error == QLockFile::LockFailedError)
        return QStringLiteral("another program is saving it");
    if (!QFileInfo(path).absoluteDir().exists())
        return QStringLiteral("its folder does not exist");
    if (error == QLockFile::PermissionError)
        return QStringLiteral("its folder is not writable");
    return QStringLiteral("the lock file cannot be created");
}

Table emptyLike(const Table& table) {
    std::vector<Column> columns;
    columns.reserve(static_cast<size_t>(table.columnCount()));
    for (int c = 0; c < table.columnCount(); ++c)
        columns.push_back(table.column(c));
    return Table(std::move(columns));
}

} // namespace

LogDatabase::LogDatabase(Settings& settings, const QString& programFolder, Prompts& prompts,
                         MessageLine messageLine)
    : settings_(settings), folder_(QDir::cleanPath(QDir(programFolder).absolutePath()) + u'/'),
      prompts_(prompts), messageLine_(std::move(messageLine)) {}

QString LogDatabase::fullPath(const QString& name) const {
    return QDir::cleanPath(QDir(folder_).absoluteFilePath(name));
}

QString LogDatabase::withTlyExtension(const QString& name) {
    return name.endsWith(u"tly", Qt::CaseSensitive) ? name : name + QStringLiteral(".tly");
}

void LogDatabase::scrambledSave(const Table& table, const QString& path) {
    const QString target = fullPath(path);
    const QByteArray digest = save(table, target);
    if (target == current_) // else the next saveCurrent would take this save for another writer's
        remember(digest, table.rowCount());
}

QByteArray LogDatabase::save(const Table& table, const QString& target) {
    rejectWorkFile(target);
    QByteArray bytes;
    {
        WorkFile plain(folder_ + kSaveWorkFile);
        plain.write(gridText(table));
        bytes = readWholeFile(plain.path());
    }
    scramble(bytes);
    // The flag goes first: a settings file that does not take it stops the save while the old
    // file still matches its old flag. Once replaced, the old content could not be put back.
    const bool flagged = settings_.dbCrypt(target);
    const bool hadFlag = flagged || settings_.hasDbCrypt(target);
    if (!flagged) // most saves find it set: spare the settings file a rewrite
        settings_.setDbCryptOrThrow(target, true);
    try {
        writeFileAtomically(target, bytes, *steps_);
    } catch (const InOutError&) {
        if (!flagged) { // the old file is still plain or missing: so its flag must say
            if (hadFlag)
                settings_.setDbCrypt(target, false);
            else
                settings_.removeDbCrypt(target);
        }
        throw;
    }
    return digestOf(bytes);
}

QByteArray LogDatabase::scrambledLoad(Table& table, const QString& path) {
    const QString source = fullPath(path);
    const bool scrambled = settings_.dbCrypt(source);
    return load(table, source, scrambled, flagExpectation(source, scrambled));
}

QString LogDatabase::flagExpectation(const QString& fullPath, bool scrambled) const {
    if (scrambled)
        return QStringLiteral("is flagged scrambled");
    return settings_.hasDbCrypt(fullPath) ? QStringLiteral("is flagged plain")
                                          : QStringLiteral("has no scrambled flag");
}

QByteArray LogDatabase::load(Table& table, const QString& path, bool scrambled,
                             const QString& expectation) {
    rejectWorkFile(path);
    const auto refuseIf = [&](StoredForm found) {
        if (found != (scrambled ? StoredForm::Plain : StoredForm::Scrambled))
            return;
        throw StoredFormError(
            QStringLiteral("The log file \"%1\" %2 but is stored %3; it is left as it is")
                .arg(path, expectation,
                     scrambled ? QStringLiteral("plain") : QStringLiteral("scrambled"))
                .toStdString());
    };
    if (!scrambled) {
        // Read before the rows: a change in between only costs a needless merge at the next
        // save, while a digest of newer bytes than the rows would hide another writer's rows.
        const QByteArray bytes = readWholeFile(path);
        refuseIf(storedForm(bytes.left(2)));
        loadGridText(table, path);
        return digestOf(bytes);
    }
    WorkFile plain(folder_ + kLoadWorkFile);
    QByteArray digest;
    {
        QByteArray bytes = readWholeFile(path);
        digest = digestOf(bytes);
        refuseIf(storedForm(bytes.left(2)));
        scramble(bytes);
        plain.write(bytes);
    } // the bytes go before the rows come, to keep the peak low on large logs
    loadGridText(table, plain.path());
    return digest;
}

void LogDatabase::requireCurrent() const {
    if (current_.isEmpty())
        throw InOutError("There is no current log file to save into; open or create a log file");
    if (!currentLoaded_)
        throw InOutError(QStringLiteral("The log file \"%1\" could not be read at start, so it is "
                                        "left as it is and nothing is saved into it; open or "
                                        "create another log file to go on recording")
                             .arg(current_)
                             .toStdString());
}

void LogDatabase::lockCurrent(QLockFile& lock) const {
    if (!lock.tryLock(static_cast<int>(lockTimeout_.count())))
        throw InOutError(QStringLiteral("The log file \"%1\" cannot be locked for saving (%2); "
                                        "nothing is saved into it")
                             .arg(current_, lockProblem(lock.error(), current_))
                             .toStdString());
}

void LogDatabase::saveCurrent(Table& table) {
    requireCurrent();
    QLockFile lock(current_ + QStringLiteral(".lock"));
    lockCurrent(lock);
    // A file that vanished is written anew from the whole table.
    if (!isFile(current_) || digestOf(readWholeFile(current_)) == currentDigest_) {
        remember(save(table, current_), table.rowCount());
        return;
    }
    Table rows = merged(table, currentRows_);
    remember(save(rows, current_), rows.rowCount());
    table = std::move(rows);
}

bool LogDatabase::saveCurrentFrom(const Table& copy, const QByteArray& digestAtOpen,
                                  Table& mainTable, int mainRowsAtOpen,
                                  const std::function<bool()>& overwriteOtherWriter) {
    requireCurrent();
    // The other writer's content the user agreed to overwrite; a further change asks again.
    QByteArray overwritable;
    for (;;) {
        QLockFile lock(current_ + QStringLiteral(".lock"));
        lockCurrent(lock);
        Table rows = copy;
        // A file that vanished is written anew from the copy.
        if (isFile(current_)) {
            const QByteArray onDisk = digestOf(readWholeFile(current_));
            if (onDisk != digestAtOpen && onDisk != overwritable) {
                if (onDisk != currentDigest_) {
                    // The question may stay open long: other writers must not wait for it.
                    lock.unlock();
                    if (!overwriteOtherWriter())
                        return false;
                    overwritable = onDisk;
                    continue;
                }
                for (int r = mainRowsAtOpen; r < mainTable.rowCount(); ++r)
                    appendRow(rows, mainTable, r);
            }
        }
        remember(save(rows, current_), rows.rowCount());
        // The rows just written are the file's content: taking them spares a read that could
        // fail after the file was replaced.
        mainTable = std::move(rows);
        return true;
    }
}

Table LogDatabase::merged(const Table& table, int ownRows) {
    Table rows = emptyLike(table);
    const bool scrambled = settings_.dbCrypt(current_);
    try {
        load(rows, current_, scrambled, flagExpectation(current_, scrambled));
    } catch (const GridError& e) {
        throw GridError(QStringLiteral("The log file \"%1\" was changed by another program and "
                                       "cannot be read (%2); nothing is saved into it")
                            .arg(current_, QString::fromStdString(e.what()))
                            .toStdString());
    }
    for (int r = ownRows; r < table.rowCount(); ++r)
        appendRow(rows, table, r);
    return rows;
}

void LogDatabase::remember(const QByteArray& digest, int rows) {
    currentDigest_ = digest;
    currentRows_ = rows;
}

LogDatabase::StartFile LogDatabase::startFile(const Settings& settings,
                                              const QString& programFolder) {
    const auto fullPath = [&](const QString& name) {
        return QDir::cleanPath(QDir(programFolder).absoluteFilePath(name));
    };
    const QString chosen = settings.text(kDatabase);
    if (!chosen.isEmpty() && isFile(fullPath(chosen)))
        return {fullPath(chosen), {}};
    const QString fileName = settings.text(kDatabaseFileName);
    if (isFile(programFolder + fileName))
        return {fullPath(programFolder + fileName), settings.text(kAppDir) + fileName};
    return {programFolder + kDefaultFile, {}};
}

bool LogDatabase::StartFile::scrambled(const Settings& settings) const {
    return settings.dbCrypt(path) ||
           (!earlierFlagPath.isEmpty() && settings.dbCrypt(earlierFlagPath));
}

QString LogDatabase::selectAtStart(Table& table) {
    const StartFile start = startFile(settings_, folder_);
    const QString path = start.path;
    // The program may have moved since the last start: carry the flag over from there.
    if (!start.earlierFlagPath.isEmpty() && settings_.dbCrypt(start.earlierFlagPath))
        settings_.setDbCrypt(path, true);
    const bool create = !isFile(path);
    // Current before the load: a file that fails to load must stay named, and unwritten.
    current_ = path;
    currentLoaded_ = false;
    QByteArray digest;
    if (create) {
        table.clear();
        digest = save(table, path);
    } else {
        const bool scrambled = settings_.dbCrypt(path);
        digest = load(table, path, scrambled, flagExpectation(path, scrambled));
    }
    makeCurrent(path, false, digest, table.rowCount());
    return path;
}

std::optional<QString> LogDatabase::newFile(Table& table, const QString& chosenName) {
    const QString path = fullPath(withTlyExtension(chosenName));
    rejectUnflaggable(path);
    if (QFileInfo::exists(path) && !prompts_.question(messageLine_(kOverwriteQuestion)))
        return std::nullopt;
    // Write the new file first: when that fails, the current file and its rows stay in use.
    Table empty = emptyLike(table);
    const QByteArray digest = save(empty, path);
    table = std::move(empty);
    makeCurrent(path, true, digest, 0);
    return path;
}

QString LogDatabase::openFile(Table& table, const QString& chosenPath) {
    const QString path = fullPath(chosenPath);
    rejectUnflaggable(path);
    bool scrambled = false;
    QString expectation;
    if (settings_.dbCrypt(path)) {
        scrambled = true;
        expectation = flagExpectation(path, scrambled);
    } else if (settings_.hasDbCrypt(path)) {
        expectation = flagExpectation(path, scrambled);
    } else {
        scrambled = prompts_.question(messageLine_(kScrambledQuestion));
        expectation = scrambled ? QStringLiteral("was said to be scrambled")
                                : QStringLiteral("was said to be plain");
    }
    // Load aside: a file that fails to load must not leave the rows of the current file mixed
    // with part of another, since the next save would write them over the current file.
    Table loaded = emptyLike(table);
    const QByteArray digest = load(loaded, path, scrambled, expectation);
    settings_.setDbCryptOrThrow(path, scrambled);
    table = std::move(loaded);
    makeCurrent(path, true, digest, table.rowCount());
    return path;
}

void LogDatabase::rejectWorkFile(const QString& fullPath) const {
    if (fullPath == folder_ + kSaveWorkFile || fullPath == folder_ + kLoadWorkFile)
        throw InOutError(
            QStringLiteral("\"%1\" is a work file of the program and cannot hold a log")
                .arg(fullPath)
                .toStdString());
}

void LogDatabase::rejectUnflaggable(const QString& fullPath) const {
    if (!Settings::canRecordDbCrypt(fullPath))
        throw InOutError(QStringLiteral("The settings file cannot record how \"%1\" is stored; "
                                        "choose a name without \"=\" or line breaks")
                             .arg(fullPath)
                             .toStdString());
}

void LogDatabase::makeCurrent(const QString& fullPath, bool chosenByUser, const QByteArray& digest,
                              int rows) {
    current_ = fullPath;
    currentLoaded_ = true;
    remember(digest, rows);
    if (chosenByUser)
        settings_.setText(kDatabase, fullPath);
    // The path less as many characters as the program folder's path has; for a file elsewhere
    // that leads nowhere and the next start goes by "Database".
    settings_.setText(kDatabaseFileName, fullPath.mid(folder_.size()));
}
