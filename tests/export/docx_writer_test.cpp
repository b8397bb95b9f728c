/*
 * Checks the Word writer in two ways: LibreOffice turns each document into plain text whose lines
 * are compared, and the table XML is read straight from the zip. Each parameter case pairs a table
 * and settings with the lines expected back. A ListedTable carries the case's names and records
 * into docxBytes, and documentLines converts and trims what comes out.
 */
#include "tests/export/export_test_settings.h"
#include "tests/export/listed_table.h"
#include "tests/support/office_convert.h"
#include "ui/export/docx_writer.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

const QStringList names = {"Start", "Comment", "Project"};
const QList<QStringList> records = {
    {"2024-01-02 08:00", "one, \"two\"\r\nthree|four", "0012"},
    {"Été", "über 日本 Ω", ""},
    {"<b>&amp;", "\"q\"\x01\x1f'", "tab\there > x"},
};
// The lines LibreOffice's text export gives for the records: a cell per line, a line break
// inside a cell as a line of its own; characters XML cannot hold are gone.
const QStringList recordLines = {
    "2024-01-02 08:00", "one, \"two\"", "three|four",    "0012", "Été", "über 日本 Ω", "",
    "<b>&amp;",         "\"q\"'",       "tab\there > x",
};

// The document's text lines, without the byte order mark and the empty lines at the end.
QStringList documentLines(const QByteArray& docx) {
    QString text =
        QString::fromUtf8(support::officeConverted(docx, "docx", "txt:Text (encoded):UTF8"))
            .remove(QChar(0xFEFF));
    // CR is dropped before splitting, so CR LF and bare LF line ends give the same lines.
    QStringList lines = text.remove('\r').split('\n');
    // Only empty lines at the very end go. An empty cell inside the table, such as the second
    // record's last value, keeps its own empty line.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

struct DocumentCase {
    const char* name;
    QStringList fieldNames;
    QList<QStringList> records;
    ExportSettings settings;
    QStringList lines;
};

// Lets test output name each case by its name instead of dumping the struct's bytes.
void PrintTo(const DocumentCase& c, std::ostream* out) {
    *out << c.name;
}

// Failure messages show standard strings; QString prints as bytes.
std::vector<std::string> readable(const QStringList& lines) {
    std::vector<std::string> out;
    for (const QString& line : lines)
        out.push_back(line.toStdString());
    return out;
}

class DocxTextTest : public testing::TestWithParam<DocumentCase> {};

TEST_P(DocxTextTest, TextReadsBackInOrder) {
    const DocumentCase& c = GetParam();
    const ListedTable table(c.fieldNames, c.records);
    EXPECT_EQ(readable(documentLines(docxBytes(table, c.settings))), readable(c.lines));
}

// With fullSettings the lines come as title, header line, field names, one line per cell, footer
// line and date line. With showHeader off and no records nothing at all is left.
INSTANTIATE_TEST_SUITE_P(
    Tables, DocxTextTest,
    testing::Values(
        DocumentCase{"TitleLinesAndTable", names, records, fullSettings(),
                     QStringList{"log.tlg", "Week 1"} + names + recordLines +
                         QStringList{"Signed", "Created: 2024-05-02 17:30:00"}},
        DocumentCase{"RecordsOnly", names, records, withoutHeader(), recordLines},
        DocumentCase{
            "EmptyLogGivesTheFieldNames", logFieldNames, {}, plainSettings(), logFieldNames},
        DocumentCase{"NothingToShow", names, {}, withoutHeader(), {}}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return info.param.name; });

TEST(DocxTableTest, HeaderRowBoldAndGridBorders) {
    const ListedTable table(names, records);
    const QString document = QString::fromUtf8(
        support::zipMember(docxBytes(table, plainSettings()), "word/document.xml"));
    // Splitting at each row opening and dropping the text before the first gives one piece per
    // table row, header first.
    const QStringList rows = document.split("<w:tr>").mid(1);
    ASSERT_EQ(rows.size(), 1 + records.size()) << document.toStdString();
    // The header row has one bold mark per cell, so three names give three marks.
    EXPECT_EQ(rows[0].count("<w:b/>"), names.size());
    for (qsizetype row = 1; row < rows.size(); ++row)
        EXPECT_FALSE(rows[row].contains("<w:b/>")) << rows[row].toStdString();
    for (const char* border : {"top", "left", "bottom", "right", "insideH", "insideV"})
        EXPECT_TRUE(document.contains(QRegularExpression(
            QStringLiteral(R"(<w:tblBorders>.*<w:%1 w:val="single")").arg(border))))
            << border;
}

} // namespace
