/*
 * Tests the export formats through their byte writers: the names and extensions each format is
 * known by, exact output for small tables in CSV, TSV, clipboard text, plain text, DIF and SYLK,
 * and key fragments of HTML and RTF. SampleTable supplies the records, and settings() supplies the
 * title, header, footer and a fixed UTC date, so the date lines match on every run. A final round
 * trip has LibreOffice import each format and checks that every cell comes back, allowing for what
 * a format cannot hold.
 */
#include "tests/export/office_round_trip.h"
#include "tests/export/sample_table.h"
#include "ui/export/delimited_writer.h"
#include "ui/export/dif_writer.h"
#include "ui/export/export_format.h"
#include "ui/export/html_writer.h"
#include "ui/export/rtf_writer.h"
#include "ui/export/sylk_writer.h"
#include "ui/export/text_writer.h"

#include <gtest/gtest.h>

namespace {

ExportSettings settings() {
    ExportSettings result;
    result.title = QStringLiteral("log & <more>");
    result.headerLine = QStringLiteral("Header Ω");
    result.footerLine = QStringLiteral("Footer é");
    result.exportDate = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
    return result;
}

QList<QStringList> sampleRows() {
    // The field names come first, as a reader sees a file with a header row.
    return QList<QStringList>{SampleTable::names()} + SampleTable::sampleRecords();
}

TEST(ExportFormatNames, EveryFileFormatHasItsTypeExtensionAndName) {
    struct Case {
        ExportFormat format;
        const char* typeName;
        const char* extension;
        const char* name;
    };
    const Case cases[] = {
        {ExportFormat::Html, "HTML Documents", "html", "html"},
        {ExportFormat::Excel, "Excel Files", "xlsx", "xlsx"},
        {ExportFormat::Word, "Word Documents", "docx", "docx"},
        {ExportFormat::Text, "Text Files", "txt", "txt"},
        {ExportFormat::Csv, "CSV (Comma delimited)", "csv", "csv"},
        {ExportFormat::Tsv, "Text (Tab delimited)", "tsv", "tsv"},
        {ExportFormat::Rtf, "Rich Text Format", "rtf", "rtf"},
        {ExportFormat::Dif, "Data Interchange Format", "dif", "dif"},
        {ExportFormat::Sylk, "SYLK Files", "slk", "sylk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exportFileTypeName(c.format), QLatin1String(c.typeName));
        EXPECT_EQ(exportFileExtension(c.format), QLatin1String(c.extension));
        EXPECT_EQ(exportFormatName(c.format), QLatin1String(c.name));
        EXPECT_EQ(exportFormatNamed(QLatin1String(c.name)), c.format);
    }
    EXPECT_TRUE(exportFileExtension(ExportFormat::Clipboard).isEmpty());
    // Lookup is by exact name, so uppercase, an extension that differs from the name, the
    // clipboard and the empty string all give no format.
    for (const char* unknown : {"", "clipboard", "HTML", "xls", "slk"}) {
        EXPECT_EQ(exportFormatNamed(QLatin1String(unknown)), std::nullopt) << unknown;
    }
}

TEST(CsvWriter, QuotesOnlyWhatNeedsItWithCrLfAndByteOrderMark) {
    const SampleTable table({{"plain", "a,b", "say \"hi\""}, {"x\r\ny", "", "日本"}});
    // Only values with a comma, quote or line break are quoted, and inner quotes are doubled: say
    // "hi" becomes "say ""hi""". The CR LF inside a value stays raw within its quotes.
    EXPECT_EQ(csvBytes(table, settings()), QByteArray("\xEF\xBB\xBF"
                                                      "Start,Comment,Project\r\n"
                                                      "plain,\"a,b\",\"say \"\"hi\"\"\"\r\n"
                                                      "\"x\r\ny\",,") +
                                               QStringLiteral("日本").toUtf8() + "\r\n");
}

TEST(CsvWriter, PythonReadsBackEveryValueUnchanged) {
    // csvRows gives no rows when python3 fails, so a broken file shows up as an empty list.
    EXPECT_EQ(exporttest::csvRows(csvBytes(SampleTable(), settings())), sampleRows());
}

TEST(DelimitedWriter, EmptyTableIsTheFieldNamesOnly) {
    const SampleTable empty(QList<QStringList>{});
    EXPECT_EQ(csvBytes(empty, settings()), QByteArray("\xEF\xBB\xBFStart,Comment,Project\r\n"));
    EXPECT_EQ(tsvBytes(empty, settings()), QByteArray("\xEF\xBB\xBFStart\tComment\tProject\r\n"));
}

TEST(TsvWriter, QuotesValuesWithTabsOrLineBreaksOnly) {
    // In TSV a comma is ordinary text and stays bare; only the tab and the CR LF force quotes.
    const SampleTable table({{"a,b", "t\tu", "x\r\ny"}});
    EXPECT_EQ(tsvBytes(table, settings()), QByteArray("\xEF\xBB\xBF"
                                                      "Start\tComment\tProject\r\n"
                                                      "a,b\t\"t\tu\"\t\"x\r\ny\"\r\n"));
}

TEST(ClipboardText, IsTabSeparatedWithTheFieldNamesFirst) {
    ExportSettings noHeader = settings();
    noHeader.showHeader = false;
    // Unlike the file writers, the clipboard text keeps the field names with showHeader off, ends
    // lines with a bare LF and has no byte order mark.
    EXPECT_EQ(exportClipboardText(SampleTable({{"a", "b c", ""}}), noHeader),
              QStringLiteral("Start\tComment\tProject\na\tb c\t\n"));
}

TEST(TextWriter, ColumnsHaveTheFieldLengthsAndLongValuesEndWithTheMark) {
    const SampleTable table(
        {{"2024-01-02 08:00", "one\r\ntwo three", "日本Ω"}, {"short", "", "abcdef"}});
    // Columns take the field lengths 16, 10 and 4 and are joined by one space. A text that is too
    // long keeps the width minus three characters, then the mark: Project gives P..., and the
    // comment, its CR LF turned to a space, gives one two... (7 + 3). Short values are padded, as
    // 日本Ω gets one space. The title is not written here.
    EXPECT_EQ(QString::fromUtf8(textBytes(table, settings())),
              QStringLiteral("Header Ω\n"
                             "\n"
                             "Start            Comment    P...\n"
                             "---------------- ---------- ----\n"
                             "2024-01-02 08:00 one two... 日本Ω \n"
                             "short                       a...\n"
                             "\n"
                             "Footer é\n"
                             "\n"
                             "Created: 2024-03-05 14:07:09\n"));
}

TEST(HtmlWriter, EscapesTextAndColoursTheRows) {
    const QString page = QString::fromUtf8(htmlBytes(SampleTable(), settings()));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n"
                                               "<meta charset=\"utf-8\">\n"
                                               "<title>log &amp; &lt;more&gt;</title>\n")));
    // The first and third records carry the odd class and the second has none. The CR LF becomes
    // <br>, and the already escaped &amp; in a value is escaped again.
    for (const char* expected :
         {"<h1>log &amp; &lt;more&gt;</h1>", "<p>Header Ω</p>", "<p>Footer é</p>",
          "<p>Created: 2024-03-05 14:07:09</p>", "font-family: Arial,Helvetica",
          "background-color: #CFFFFF", "background-color: #996633; color: #FFFFFF",
          "<tr><th>Start</th><th>Comment</th><th>Project</th></tr>",
          "<tr class=\"odd\"><td>at 08:00</td><td>one, &quot;two&quot;<br>three; "
          "four</td><td>a|b</td></tr>\n<tr><td>Été</td>",
          "<tr class=\"odd\"><td>&lt;b&gt;&amp;amp;</td>"}) {
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    }
}

TEST(RtfWriter, IsAsciiWithUnicodeEscapesAndTheTableLayout) {
    const QByteArray document = rtfBytes(SampleTable(), settings());
    // Every byte must lie from 0x0A up to 0x7F, so letters beyond ASCII can only appear as
    // escapes.
    for (char c : document) {
        ASSERT_GE(static_cast<unsigned char>(c), 0x0A);
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
    }
    EXPECT_TRUE(document.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(document.endsWith("}\r\n"));
    // Unescaped braces must balance, or groups would not nest correctly.
    EXPECT_EQ(document.count('{') - document.count("\\{"),
              document.count('}') - document.count("\\}"));
    // The colour triples 207,255,255 and 153,102,51 are the HTML page's #CFFFFF and #996633. The
    // escape numbers are the decimal code points of É (201), é (233), 日 (26085), 本 (26412) and Ω
    // (937).
    for (const char* expected :
         {"\\margt101\\margb101\\margl461\\margr562", "\\red207\\green255\\blue255",
          "\\red153\\green102\\blue51", "\\fs16 {\\b Start}\\cell", "\\cellx1400", "\\cellx4200",
          "one, \"two\"\\line three; four\\cell", "\\u201?t\\u233?", "\\u26085?\\u26412? \\u937?",
          "tab\\tab here \\{x\\}\\\\y", "Header \\u937?\\par",
          "Created: 2024-03-05 14:07:09\\par"}) {
        EXPECT_TRUE(document.contains(expected)) << expected;
    }
}

TEST(DifWriter, EmptyTableIsTheHeaderAndTheFieldNames) {
    // With no records DIF holds one tuple. VECTORS 0,3 gives the three columns and TUPLES 0,1 the
    // single row of field names, each written as a string cell after a 1,0 line between BOT and
    // EOD.
    EXPECT_EQ(difBytes(SampleTable(QList<QStringList>{}), settings()),
              QByteArray("TABLE\r\n0,1\r\n\"log & <more>\"\r\n"
                         "VECTORS\r\n0,3\r\n\"\"\r\n"
                         "TUPLES\r\n0,1\r\n\"\"\r\n"
                         "DATA\r\n0,0\r\n\"\"\r\n"
                         "-1,0\r\nBOT\r\n1,0\r\n\"Start\"\r\n1,0\r\n\"Comment\"\r\n"
                         "1,0\r\n\"Project\"\r\n"
                         "-1,0\r\nEOD\r\n"));
}

TEST(SylkWriter, WritesStringCellsWithDoubledSemicolons) {
    ExportSettings noHeader = settings();
    noHeader.showHeader = false;
    // With showHeader off the record sits in row 1, and the B line gives one row by three columns.
    // The empty second value writes no cell at all, a semicolon in a value is doubled, and the CR
    // LF becomes the escape sequence shown.
    EXPECT_EQ(sylkBytes(SampleTable({{"a;b", "", "x\r\ny"}}), noHeader),
              QByteArray("ID;PTALLYHOUR;N;E\r\n"
                         "B;Y1;X3\r\n"
                         "C;Y1;X1;K\"a;;b\"\r\n"
                         "C;Y1;X3;K\"x\x1B :y\"\r\n"
                         "E\r\n"));
}

// What a spreadsheet shows of the sample: cells hold line breaks as LF; formats that cannot
// hold a line break or a tab in a cell show a blank instead.
QList<QStringList> expectedCells(QList<QStringList> rows, const QString& lineBreak,
                                 const QString& tab) {
    for (QStringList& row : rows) {
        row.replaceInStrings(QStringLiteral("\r\n"), lineBreak);
        row.replaceInStrings(QStringLiteral("\t"), tab);
    }
    return rows;
}

// The table's rows among what the document shows: from the field names on.
QList<QStringList> tableRows(const QList<QStringList>& rows) {
    const qsizetype start = rows.indexOf(SampleTable::names());
    // When the field names are not found, all rows are returned, so a failure shows everything the
    // suite produced.
    return start < 0 ? rows : rows.mid(start, SampleTable::sampleRecords().size() + 1);
}

TEST(OfficeRoundTrip, TheOfficeSuiteReadsBackEveryValue) {
    struct Case {
        ExportFormat format;
        const char* importFilter;
        const char* lineBreak;
        const char* tab;
    };
    // In the filter options, 44 and 9 are the ASCII codes of comma and tab, and 34 that of the
    // double quote.
    const Case cases[] = {
        {ExportFormat::Csv, "CSV:44,34,76", "\n", "\t"},
        {ExportFormat::Tsv, "CSV:9,34,76", "\n", "\t"},
        {ExportFormat::Html, "HTML (StarCalc)", "\n", " "},
        {ExportFormat::Rtf, "Rich Text Format (StarCalc)", " ", " "},
        // DIF has no way to name its character set; the reader is told UTF-8.
        {ExportFormat::Dif, "DIF:UTF-8", " ", "\t"},
        {ExportFormat::Sylk, "SYLK", "\n", "\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(exportFormatName(c.format).toStdString());
        const QList<QStringList> rows =
            exporttest::officeRows(exportBytes(c.format, SampleTable(), settings()),
                                   exportFileExtension(c.format), QLatin1String(c.importFilter));
        EXPECT_EQ(tableRows(rows), expectedCells(sampleRows(), QString::fromUtf8(c.lineBreak),
                                                 QString::fromUtf8(c.tab)));
    }
}

} // namespace
