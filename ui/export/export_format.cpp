/*
 * Maps each export format to its file-type name, extension and settings name, and sends
 * exportBytes to the writer for that format. The fileFormats table feeds all three name lookups
 * and exportFormatNamed, so adding a format there shows up in each of them. exportRows and
 * exportDateLine hold the row and date rules the writers share, and exportClipboardText produces
 * the text for the clipboard format.
 */
#include "ui/export/export_format.h"

#include "ui/export/delimited_writer.h"
#include "ui/export/dif_writer.h"
#include "ui/export/docx_writer.h"
#include "ui/export/html_writer.h"
#include "ui/export/rtf_writer.h"
#include "ui/export/sylk_writer.h"
#include "ui/export/text_writer.h"
#include "ui/export/xlsx_writer.h"

#include <array>

namespace {

// fileTypeName is shown to the user, extension names the file, and name is the stored identifier;
// the Sylk entry shows that extension and name can differ.
struct FormatNames {
    ExportFormat format;
    const char* fileTypeName;
    const char* extension;
    const char* name;
};

// Every format with a file; the clipboard has none.
constexpr std::array<FormatNames, 9> fileFormats{{
    {ExportFormat::Html, "HTML Documents", "html", "html"},
    {ExportFormat::Excel, "Excel Files", "xlsx", "xlsx"},
    {ExportFormat::Word, "Word Documents", "docx", "docx"},
    {ExportFormat::Text, "Text Files", "txt", "txt"},
    {ExportFormat::Csv, "CSV (Comma delimited)", "csv", "csv"},
    // Its own extension, not "txt", so that the fixed-width text and this never share one and
    // the desktop opens it with a spreadsheet.
    {ExportFormat::Tsv, "Text (Tab delimited)", "tsv", "tsv"},
    {ExportFormat::Rtf, "Rich Text Format", "rtf", "rtf"},
    {ExportFormat::Dif, "Data Interchange Format", "dif", "dif"},
    {ExportFormat::Sylk, "SYLK Files", "slk", "sylk"},
}};

// A linear search over nine entries; Clipboard is not in the table and returns null, so the three
// getters below give an empty string for it.
const FormatNames* namesOf(ExportFormat format) {
    for (const FormatNames& names : fileFormats) {
        if (names.format == format) {
            return &names;
        }
    }
    return nullptr;
}

} // namespace

QString exportFileTypeName(ExportFormat format) {
    const FormatNames* names = namesOf(format);
    return names ? QString::fromLatin1(names->fileTypeName) : QString();
}

QString exportFileExtension(ExportFormat format) {
    const FormatNames* names = namesOf(format);
    return names ? QString::fromLatin1(names->extension) : QString();
}

QString exportFormatName(ExportFormat format) {
    const FormatNames* names = namesOf(format);
    return names ? QString::fromLatin1(names->name) : QString();
}

// This is the reverse of exportFormatName; the match is exact and case-sensitive, so "XLSX" gives
// nullopt.
std::optional<ExportFormat> exportFormatNamed(const QString& name) {
    for (const FormatNames& names : fileFormats) {
        if (name == QLatin1String(names.name)) {
            return names.format;
        }
    }
    return std::nullopt;
}

// The field-name row comes first when shown, and then one row per record; the extra reserved slot
// is for that header.
QList<QStringList> exportRows(const ExportSource& source, const ExportSettings& settings) {
    QList<QStringList> rows;
    rows.reserve(source.recordCount() + 1);
    if (settings.showHeader) {
        QStringList names;
        for (int field = 0; field < source.fieldCount(); ++field) {
            names.append(source.fieldName(field));
        }
        rows.append(names);
    }
    for (int record = 0; record < source.recordCount(); ++record) {
        rows.append(source.recordValues(record));
    }
    return rows;
}

// The date follows the caption after one blank, in a fixed format that ignores the regional one,
// for example "Exported 2024-01-05 09:30:00".
QString exportDateLine(const ExportSettings& settings) {
    if (!settings.showExportDate) {
        return {};
    }
    return settings.exportDateCaption + QLatin1Char(' ') +
           settings.exportDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Clipboard has no writer of its own: it leaves the switch and gets the clipboard text as UTF-8,
// as would any value the switch does not list.
QByteArray exportBytes(ExportFormat format, const ExportSource& source,
                       const ExportSettings& settings) {
    switch (format) {
    case ExportFormat::Html:
        return htmlBytes(source, settings);
    case ExportFormat::Excel:
        return xlsxBytes(source, settings);
    case ExportFormat::Word:
        return docxBytes(source, settings);
    case ExportFormat::Text:
        return textBytes(source, settings);
    case ExportFormat::Csv:
        return csvBytes(source, settings);
    case ExportFormat::Tsv:
        return tsvBytes(source, settings);
    case ExportFormat::Rtf:
        return rtfBytes(source, settings);
    case ExportFormat::Dif:
        return difBytes(source, settings);
    case ExportFormat::Sylk:
        return sylkBytes(source, settings);
    case ExportFormat::Clipboard:
        break;
    }
    return exportClipboardText(source, settings).toUtf8();
}

// The copy always carries the field names, whatever the settings say, and uses tabs with LF line
// ends and no byte order mark.
QString exportClipboardText(const ExportSource& source, const ExportSettings& settings) {
    ExportSettings withNames = settings;
    withNames.showHeader = true;
    return delimitedText(source, withNames, QLatin1Char('\t'), QStringLiteral("\n"));
}
