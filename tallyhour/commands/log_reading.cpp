#include "tallyhour/commands/log_reading.h"

#include "platform/whole_file.h"
#include "tallyhour/recorder/log_database.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/scrambler.h"
#include "tallyhour/recorder/settings.h"
#include "ui/grid/grid_text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

bool isUtf16Mark(const QByteArray& start) {
    return start == QByteArrayLiteral("\xFF\xFE") || start == QByteArrayLiteral("\xFE\xFF");
}

// Refuses a file whose mark shows the other form than the one it is read as: its rows would be
// read as noise. A start that reads as a mark both ways, or neither, tells nothing.
void requireForm(const QByteArray& bytes, bool scrambled, const QString& path) {
    QByteArray start = bytes.left(2);
    if (start.size() < 2)
        return;
    const bool plainMark = isUtf16Mark(start);
    scramble(start);
    const bool scrambledMark = isUtf16Mark(start);
    if (plainMark == scrambledMark || scrambledMark == scrambled)
        return;
    throw StoredFormError(
        QStringLiteral("The log file \"%1\" is read as %2 but is stored %3; it "
                       "is left as it is")
            .arg(path, scrambled ? QStringLiteral("scrambled") : QStringLiteral("plain"),
                 scrambled ? QStringLiteral("plain") : QStringLiteral("scrambled"))
            .toStdString());
}

} // namespace

void readLogFile(Table& table, const QString& path, bool scrambled) {
    QByteArray bytes = readWholeFile(path);
    requireForm(bytes, scrambled, path);
    if (!scrambled) {
        loadGridText(table, path);
        return;
    }
    scramble(bytes);
    QTemporaryFile plain(QDir::tempPath() + QStringLiteral("/tallyhour-log-XXXXXX"));
    if (!plain.open() || plain.write(bytes) != bytes.size() || !plain.flush())
        throwInOutError("Cannot write the unscrambled log to", plain);
    bytes.clear(); // the rows come after the bytes go, to keep the peak low on large logs
    loadGridText(table, plain.fileName());
}

Table readCommandRecords(const QString& logOption, const Settings& settings,
                         const QString& dataFolder) {
    Table records(logRecordColumns());
    if (!logOption.isEmpty()) {
        const QString path = QFileInfo(logOption).absoluteFilePath();
        readLogFile(records, path, settings.dbCrypt(path));
    } else {
        const LogDatabase::StartFile start = LogDatabase::startFile(settings, dataFolder);
        if (QFileInfo::exists(start.path))
            readLogFile(records, start.path, start.scrambled(settings));
    }
    return records;
}
