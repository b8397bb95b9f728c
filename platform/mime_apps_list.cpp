/*
 * Edits a mimeapps.list as plain text lines, so comments, blank lines and groups it does not touch
 * are written back unchanged. Every change reads with readLines and writes with writeLines, which
 * creates the folder and replaces the file through writeFileAtomically. setDefaultApplication
 * works only inside the "[Default Applications]" group. forgetApplication scans every group and
 * then drops the groups it emptied.
 */
#include "platform/mime_apps_list.h"

#include "platform/atomic_file.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

const QString kDefaults = QStringLiteral("[Default Applications]");

QStringList readLines(const QString& listFile) {
    QFile file(listFile);
    // A missing file counts as an empty list, but an existing file that cannot be opened throws.
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw InOutError(
            QStringLiteral("Cannot read '%1': %2").arg(listFile, file.errorString()).toStdString());
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Text ending in a newline splits into a trailing empty element. Without removing it,
    // writeLines would add one blank line on every round trip.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

void writeLines(const QString& listFile, const QStringList& lines) {
    if (!QDir().mkpath(QFileInfo(listFile).path())) {
        throw InOutError(
            QStringLiteral("Cannot create the folder of '%1'").arg(listFile).toStdString());
    }
    writeFileAtomically(listFile, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

bool isGroup(const QString& line) {
    return line.trimmed().startsWith(QLatin1Char('['));
}

// The key of a "key=value" line; empty for other lines.
QString keyOf(const QString& line) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 || isGroup(line) ? QString() : line.left(equals).trimmed();
}

} // namespace

void setDefaultApplication(const QString& listFile, const QString& type, const QString& desktopId) {
    QStringList lines = readLines(listFile);
    const QString entry = type + QLatin1Char('=') + desktopId + QLatin1Char(';');
    qsizetype group = -1;
    // If the header appears more than once, the last one is used.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() == kDefaults) {
            group = i;
        }
    }
    if (group < 0) {
        // Without the group, the header and the entry are appended at the end of the file.
        lines << kDefaults << entry;
        writeLines(listFile, lines);
        return;
    }
    qsizetype end = group + 1;
    while (end < lines.size() && !isGroup(lines[end])) {
        // The whole value is replaced by this one id: "text/x-sample=a.desktop;b.desktop;" becomes
        // "text/x-sample=tool.desktop;".
        if (keyOf(lines[end]) == type) {
            lines[end] = entry;
            writeLines(listFile, lines);
            return;
        }
        ++end;
    }
    // After the group's last line that holds something.
    while (end > group + 1 && lines[end - 1].trimmed().isEmpty()) {
        --end;
    }
    lines.insert(end, entry);
    writeLines(listFile, lines);
}

bool forgetApplication(const QString& listFile, const QString& desktopId) {
    if (!QFileInfo::exists(listFile)) {
        return false;
    }
    const QStringList lines = readLines(listFile);
    QStringList kept;
    bool changed = false;
    for (const QString& line : lines) {
        // Group headers, blank lines and lines without '=' are kept as they are.
        const QString key = keyOf(line);
        if (key.isEmpty()) {
            kept << line;
            continue;
        }
        // Empty pieces are skipped, so "a.desktop;;b.desktop;" gives two ids. removeAll reports
        // how many occurrences were removed.
        QStringList ids = line.mid(line.indexOf(QLatin1Char('=')) + 1)
                              .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (ids.removeAll(desktopId) == 0) {
            kept << line;
            continue;
        }
        changed = true;
        if (!ids.isEmpty()) {
            // The rebuilt line uses the trimmed key and ends with ';'. A line left without ids is
            // dropped.
            kept << key + QLatin1Char('=') + ids.join(QLatin1Char(';')) + QLatin1Char(';');
        }
    }
    if (!changed) {
        return false;
    }
    // Groups left without a line of their own go.
    QStringList result;
    // A header followed only by blank lines up to the end or the next header is dropped together
    // with those blanks. Setting i to next - 1 makes the loop's ++i resume at next.
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (isGroup(kept[i])) {
            qsizetype next = i + 1;
            while (next < kept.size() && kept[next].trimmed().isEmpty()) {
                ++next;
            }
            if (next == kept.size() || isGroup(kept[next])) {
                i = next - 1;
                continue;
            }
        }
        result << kept[i];
    }
    // Deleting the file, rather than writing only blank lines, leaves no file behind.
    const bool empty = std::all_of(result.cbegin(), result.cend(),
                                   [](const QString& line) { return line.trimmed().isEmpty(); });
    if (empty) {
        if (!QFile::remove(listFile)) {
            throw InOutError(QStringLiteral("Cannot delete '%1'").arg(listFile).toStdString());
        }
        return true;
    }
    writeLines(listFile, result);
    return true;
}
