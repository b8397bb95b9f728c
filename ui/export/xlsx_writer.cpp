/*
 * Produces an xlsx workbook through libxlsxwriter, which writes only to files. The workbook is
 * built in a temporary folder, closed to write it, and the file is then read back as bytes. A
 * single worksheet receives the header line, the exportRows table and the footer and date lines.
 * SheetWriter writes each of these and keeps the current row. Every library error becomes an
 * InOutError naming the step and carrying the library's message. WorkbookCloser closes the
 * workbook even when an exception leaves early.
 */
#include "ui/export/xlsx_writer.h"

#include "platform/error.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <string>

namespace {

// Excel refuses longer cell texts; counted in characters, not bytes.
constexpr std::size_t maxCellCharacters = 32767;
constexpr double columnWidth = 20;
constexpr double margin = 0.3;

// The message reads "Excel export: <step>: <library message>".
[[noreturn]] void fail(const QString& what, lxw_error error) {
    throw InOutError(QStringLiteral("Excel export: %1: %2")
                         .arg(what, QString::fromUtf8(lxw_strerror(error)))
                         .toStdString());
}

void check(lxw_error error, const QString& what) {
    if (error != LXW_NO_ERROR)
        fail(what, error);
}

// Excel keeps a line break inside a cell as a bare LF, and a cell text within its limit; a
// longer text ends with the truncation mark.
QByteArray cellText(QString text, const QString& truncationMark) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::u32string characters = text.toStdU32String();
    // The length is counted in code points, so a surrogate pair counts once. Example: 40000
    // characters with mark "..." keep 32764 characters plus the mark, 32767 in all.
    if (characters.size() > maxCellCharacters) {
        const std::u32string mark = truncationMark.toStdU32String();
        // The min keeps the subtraction from going below zero when the mark alone is longer than
        // the limit.
        characters.resize(maxCellCharacters - std::min(mark.size(), maxCellCharacters));
        characters += mark;
        text = QString::fromStdU32String(characters);
    }
    return text.toUtf8();
}

// Frees the workbook unless it was closed, which writes and frees it.
struct WorkbookCloser {
    lxw_workbook* workbook;
    // This runs only when close() was not reached, for example after a throw; its result is
    // ignored because an exception is already on its way.
    ~WorkbookCloser() {
        if (workbook != nullptr)
            workbook_close(workbook);
    }
    lxw_error close() {
        lxw_workbook* closing = workbook;
        // The pointer is cleared before closing, so the destructor never closes the workbook a
        // second time, even when this close fails.
        workbook = nullptr;
        return workbook_close(closing);
    }
};

class SheetWriter {
public:
    SheetWriter(lxw_worksheet* sheet, const ExportSettings& settings)
        : sheet_(sheet), settings_(settings) {}

    void write(int column, const QString& text, lxw_format* format) {
        const QByteArray bytes = cellText(text, settings_.truncationMark);
        // The row is checked before the narrowing cast, so too many rows raise an error instead of
        // wrapping to a smaller row number.
        if (row_ >= LXW_ROW_MAX)
            throw InOutError("Excel export: more rows than a worksheet holds");
        check(worksheet_write_string(sheet_, static_cast<lxw_row_t>(row_),
                                     static_cast<lxw_col_t>(column), bytes.constData(), format),
              QStringLiteral("cell"));
    }
    // A line of its own outside the table, left out when empty.
    void writeLine(const QString& text, lxw_format* format) {
        if (text.isEmpty())
            return;
        // The line takes a row of its own, so the table starts below it. An empty line takes no
        // row at all.
        write(0, text, format);
        nextRow();
    }
    void nextRow() { ++row_; }

private:
    lxw_worksheet* sheet_;
    const ExportSettings& settings_;
    // This is 64-bit, so counting up to LXW_ROW_MAX can never overflow before the check.
    qint64 row_ = 0;
};

lxw_format* addFormat(lxw_workbook* workbook) {
    lxw_format* format = workbook_add_format(workbook);
    format_set_font_name(format, "MS Sans Serif");
    format_set_font_size(format, 8);
    return format;
}

lxw_format* addTableFormat(lxw_workbook* workbook) {
    lxw_format* format = addFormat(workbook);
    format_set_border(format, LXW_BORDER_THIN);
    format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    // Without wrapping Excel shows a cell's line breaks as nothing.
    format_set_text_wrap(format);
    return format;
}

void writeSheet(lxw_workbook* workbook, const ExportSource& source,
                const ExportSettings& settings) {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    if (sheet == nullptr)
        throw InOutError("Excel export: the worksheet could not be added");
    worksheet_set_margins(sheet, margin, margin, margin, margin);
    // "&P" prints the page number in the footer of each printed page.
    check(worksheet_set_footer(sheet, "&P"), QStringLiteral("footer"));
    // With no fields this is skipped, since fieldCount() - 1 would be -1 and wrap when cast to the
    // unsigned column type.
    if (source.fieldCount() > 0)
        check(worksheet_set_column(sheet, 0, static_cast<lxw_col_t>(source.fieldCount() - 1),
                                   columnWidth, nullptr),
              QStringLiteral("column width"));

    lxw_format* lineFormat = addFormat(workbook);
    lxw_format* cellFormat = addTableFormat(workbook);
    // The cell and header formats are built separately because bold is set on the header one only.
    lxw_format* headerFormat = addTableFormat(workbook);
    format_set_bold(headerFormat);

    SheetWriter writer(sheet, settings);
    writer.writeLine(settings.headerLine, lineFormat);
    const QList<QStringList> rows = exportRows(source, settings);
    for (qsizetype row = 0; row < rows.size(); ++row) {
        // Only row 0 gets the bold format, and only when the names are shown.
        lxw_format* format = settings.showHeader && row == 0 ? headerFormat : cellFormat;
        for (int field = 0; field < rows[row].size(); ++field)
            writer.write(field, rows[row][field], format);
        // The row advances after every exported row, so even a row with no values keeps its place.
        writer.nextRow();
    }
    writer.writeLine(settings.footerLine, lineFormat);
    writer.writeLine(exportDateLine(settings), lineFormat);
}

} // namespace

QByteArray xlsxBytes(const ExportSource& source, const ExportSettings& settings) {
    // The library writes only to files; a private folder keeps its file and scratch files.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw InOutError(QStringLiteral("Excel export: no temporary folder: %1")
                             .arg(folder.errorString())
                             .toStdString());
    const QString path = folder.filePath(QStringLiteral("export.xlsx"));
    const QByteArray nativePath = QFile::encodeName(path);
    QByteArray scratch = QFile::encodeName(folder.path());
    lxw_workbook_options options{};
    // The library's scratch files go into the same private folder. scratch must stay alive until
    // close, and the field takes a non-const pointer, hence data().
    options.tmpdir = scratch.data();
    WorkbookCloser book{workbook_new_opt(nativePath.constData(), &options)};
    if (book.workbook == nullptr)
        throw InOutError("Excel export: the workbook could not be created");

    // The title is held in a named local, so the pointer given to the properties stays valid for
    // the rest of the function.
    QByteArray title = settings.title.toUtf8();
    lxw_doc_properties properties{};
    properties.title = title.data();
    check(workbook_set_properties(book.workbook, &properties), QStringLiteral("properties"));
    writeSheet(book.workbook, source, settings);
    // Closing is what writes the file, so its error message names the path.
    check(book.close(), QStringLiteral("writing %1").arg(path));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InOutError(
            QStringLiteral("Excel export: %1: %2").arg(path, file.errorString()).toStdString());
    // The whole file is read before the temporary folder is removed on return.
    return file.readAll();
}
