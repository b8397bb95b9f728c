/*
 * Start-log lines are the tag joined to the clock's current date and time text; save writes them
 * as UTF-8, one per line.
 */
#include "tallyhour/recorder/start_log.h"

#include "platform/atomic_file.h"

void StartLog::add(const QString& tag) {
    lines_.append(tag + format_.dateTimeText(clock_.now()));
}

void StartLog::save(const QString& path) const {
    QByteArray bytes;
    for (const QString& line : lines_) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    writeFileAtomically(path, bytes);
}
