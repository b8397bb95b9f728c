#include "tallyhour/recorder/log_database.h"

#include "platform/error.h"
#include "platform/whole_file.h"
#include "tallyhour/recorder/grid_text_file.h"
#include "tallyhour/recorder/scrambler.h"
#include "tallyhour/recorder/work_file.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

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
    rejectWorkFile(target);
    WorkFile plain(folder_ + kSaveWorkFile);
    plain.write(gridText(table));
    QByteArray bytes = readWholeFile(plain.path());
    scramble(bytes);
    writeFileAtomically(target, bytes, *steps_);
    if (!settings_.dbCrypt(target)) // most saves find it set: spare the settings file a rewrite
        settings_.setDbCrypt(target, true);
}

void LogDatabase::saveCurrent(const Table& table) {
    if (current_.isEmpty())
        throw InOutError("No log database file is open");
    scrambledSave(table, current_);
}

void LogDatabase::scrambledLoad(Table& table, const QString& path) {
    const QString source = fullPath(path);
    load(table, source, settings_.dbCrypt(source));
}

void LogDatabase::load(Table& table, const QString& path, bool scrambled) {
    rejectWorkFile(path);
    if (!scrambled) {
        loadGridText(table, path);
        return;
    }
    WorkFile plain(folder_ + kLoadWorkFile);
    {
        QByteArray bytes = readWholeFile(path);
        scramble(bytes);
        plain.write(bytes);
    } // the bytes go before the rows come, to keep the peak low on large logs
    loadGridText(table, plain.path());
}

QString LogDatabase::selectAtStart(Table& table) {
    const QString chosen = settings_.text(kDatabase);
    const QString fileName = settings_.text(kDatabaseFileName);
    QString path;
    if (!chosen.isEmpty() && isFile(fullPath(chosen))) {
        path = fullPath(chosen);
        scrambledLoad(table, path);
    } else if (isFile(folder_ + fileName)) {
        path = fullPath(folder_ + fileName);
        // The program may have moved since the last start: carry the flag over from there.
        if (settings_.dbCrypt(settings_.text(kAppDir) + fileName))
            settings_.setDbCrypt(path, true);
        scrambledLoad(table, path);
    } else {
        path = folder_ + kDefaultFile;
        if (isFile(path)) {
            scrambledLoad(table, path);
        } else {
            table.clear();
            scrambledSave(table, path);
        }
    }
    makeCurrent(path, false);
    return path;
}

std::optional<QString> LogDatabase::newFile(Table& table, const QString& chosenName) {
    const QString path = fullPath(withTlyExtension(chosenName));
    rejectUnflaggable(path);
    if (QFileInfo::exists(path) && !prompts_.question(messageLine_(kOverwriteQuestion)))
        return std::nullopt;
    // Write the new file first: when that fails, the current file and its rows stay in use.
    Table empty = emptyLike(table);
    scrambledSave(empty, path);
    table = std::move(empty);
    makeCurrent(path, true);
    return path;
}

QString LogDatabase::openFile(Table& table, const QString& chosenPath) {
    const QString path = fullPath(chosenPath);
    rejectUnflaggable(path);
    bool scrambled = false;
    if (settings_.dbCrypt(path))
        scrambled = true;
    else if (!settings_.hasDbCrypt(path))
        scrambled = prompts_.question(messageLine_(kScrambledQuestion));
    // Load aside: a file that fails to load must not leave the rows of the current file mixed
    // with part of another, since the next save would write them over the current file.
    Table loaded = emptyLike(table);
    load(loaded, path, scrambled);
    table = std::move(loaded);
    settings_.setDbCrypt(path, scrambled);
    makeCurrent(path, true);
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

void LogDatabase::makeCurrent(const QString& fullPath, bool chosenByUser) {
    current_ = fullPath;
    if (chosenByUser)
        settings_.setText(kDatabase, fullPath);
    // The path less as many characters as the program folder's path has; for a file elsewhere
    // that leads nowhere and the next start goes by "Database".
    settings_.setText(kDatabaseFileName, fullPath.mid(folder_.size()));
}
