#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One file of a zip archive: its path inside the archive ("word/document.xml") and contents.
struct ZipEntry {
    QString path;
    QByteArray contents;
};

// The zip archive of the entries, in their order, compressed. Throws InOutError when the zip
// library fails.
QByteArray zipArchive(const QList<ZipEntry>& entries);
