#pragma once

#include "ui/export/export_source.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The formats the export offers, in the order of its list.
enum class ExportFormat { Html, Excel, Word, Text, Csv, Tsv, Rtf, Dif, Sylk, Clipboard };

// What every writer takes besides the data.
struct ExportSettings {
    QString title;              // e.g. the log file's name; shown where a format has a title
    QString headerLine;         // a line above the table; none when empty
    QString footerLine;         // a line below the table; none when empty
    bool showHeader = true;     // the field names as the first row
    bool showExportDate = true; // "Created:" and the date
    QString exportDateCaption = QStringLiteral("Created:");
    QDateTime exportDate; // the moment of the export, as the writer prints it
    QString truncationMark = QStringLiteral("...");
};

// The file type name ("Excel Files"), file extension without dot ("xlsx") and the command-line
// name ("xlsx") of a format; the clipboard has no file.
QString exportFileTypeName(ExportFormat format);
QString exportFileExtension(ExportFormat format);
QString exportFormatName(ExportFormat format);
// The format of a command-line name ("html", "xlsx", "docx", "txt", "csv", "tsv", "rtf", "dif",
// "sylk"), none for anything else.
std::optional<ExportFormat> exportFormatNamed(const QString& name);

// The whole file of a format (not the clipboard) for the data. Throws InOutError when the
// format's library fails.
QByteArray exportBytes(ExportFormat format, const ExportSource& source,
                       const ExportSettings& settings);
// The rows every table format writes: the field names first when shown, then one row per record.
QList<QStringList> exportRows(const ExportSource& source, const ExportSettings& settings);
// "Created: <date>" when the export date is shown, else empty.
QString exportDateLine(const ExportSettings& settings);

// The clipboard's text: tab-separated, a line per record, the field names first.
QString exportClipboardText(const ExportSource& source, const ExportSettings& settings);
