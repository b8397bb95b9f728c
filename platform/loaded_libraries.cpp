/*
 * Lists the shared libraries mapped into this process, by reading its own memory map line by line.
 */
#include "platform/loaded_libraries.h"

#include <QFile>
#include <QSet>

QStringList loadedLibraries() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList libraries;
    QSet<QString> seen;
    // address perms offset device inode path
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // The path begins at the first slash. Lines without one, such as anonymous, [heap] and
        // [stack] mappings, are skipped.
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QFile::decodeName(line.mid(slash).trimmed());
        // A substring test, so versioned names like "libz.so.1" count. A library has several
        // mappings, hence the seen set.
        if (!path.contains(QLatin1String(".so")) || seen.contains(path))
            continue;
        seen.insert(path);
        libraries << path;
    }
    return libraries;
}
