/*
 * Reads and writes the usage table's two files. load() takes the captions from the caption file,
 * or Start and End alone when that file is missing, and rebuilds the table's columns from them. It
 * then fills the rows from the row file and turns empty cells into "0". save() writes the captions
 * before the rows.
 */
#include "tallyhour/tracking/usage_files.h"

#include "platform/atomic_file.h"
#include "platform/text_encoding.h"
#include "platform/text_lines.h"
#include "platform/whole_file.h"
#include "ui/grid/grid_text_file.h"

#include <QFileInfo>

UsageFiles UsageFiles::in(const QString& folder) {
    return UsageFiles{folder + QStringLiteral("apptrack.atc"),
                      folder + QStringLiteral("apptrack.atd")};
}

void UsageFiles::load(UsageTable& usage) const {
    QStringList names = UsageTable::startAndEnd();
    if (QFileInfo::exists(captions)) {
        names = textLines(decodeMarkedText(readWholeFile(captions)));
        if (names.size() < UsageTable::FirstProgramColumn) {
            throw UsageFileError(
                QStringLiteral("\"%1\" names fewer than the two columns Start and End")
                    .arg(QFileInfo(captions).fileName())
                    .toStdString());
        }
    }
    // setCaptions() drops all rows, so a load never mixes rows already in memory with the file's
    // rows.
    usage.setCaptions(names);
    if (QFileInfo::exists(rows)) {
        loadGridText(usage.table(), rows);
        for (int row = 0; row < usage.rowCount(); ++row) {
            // Every empty cell, whatever its cause, becomes "0", so the program columns hold no
            // blanks.
            usage.fillEmptyCells(row);
        }
    }
}

void UsageFiles::save(const UsageTable& usage) const {
    QByteArray lines;
    for (const QString& caption : usage.captions()) {
        lines += caption.toUtf8();
        lines += "\r\n";
    }
    writeFileAtomically(captions, lines);
    saveGridText(usage.table(), rows);
}
