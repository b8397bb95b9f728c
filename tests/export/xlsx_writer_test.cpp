/*
 * Checks the Excel writer in two ways: LibreOffice converts each workbook to CSV and the parsed
 * rows are compared, and the sheet XML is read from the zip for page setup and cell types.
 * Parameter cases pair a table and settings with the rows expected back. The records include 0012,
 * 1e3 and TRUE, which must read back as the same text rather than as numbers or truth values.
 */
#include "tests/export/export_test_settings.h"
#include "tests/export/listed_table.h"
#include "tests/support/office_convert.h"
#include "ui/export/xlsx_writer.h"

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
    {"1e3", "tab\there", "TRUE"},
};
// As a cell holds them: a line break is a bare LF.
const QList<QStringList> recordCells = {
    {"2024-01-02 08:00", "one, \"two\"\nthree|four", "0012"},
    {"Été", "über 日本 Ω", ""},
    {"1e3", "tab\there", "TRUE"},
};

// The filter options name comma and double quote by their ASCII codes, 44 and 34.
QList<QStringList> sheetRows(const QByteArray& xlsx) {
    return support::csvRows(
        support::officeConverted(xlsx, "xlsx", "csv:Text - txt - csv (StarCalc):44,34,76"));
}

struct SheetCase {
    const char* name;
    QStringList fieldNames;
    QList<QStringList> records;
    ExportSettings settings;
    QList<QStringList> rows; // as read back; lines outside the table fill the table's width
};

void PrintTo(const SheetCase& c, std::ostream* out) {
    *out << c.name;
}

// Failure messages show standard strings; QString prints as bytes.
std::vector<std::vector<std::string>> readable(const QList<QStringList>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const QStringList& row : rows) {
        out.emplace_back();
        for (const QString& value : row)
            out.back().push_back(value.toStdString());
    }
    return out;
}

class XlsxSheetTest : public testing::TestWithParam<SheetCase> {};

TEST_P(XlsxSheetTest, CellsReadBackAsWritten) {
    const SheetCase& c = GetParam();
    const ListedTable table(c.fieldNames, c.records);
    EXPECT_EQ(readable(sheetRows(xlsxBytes(table, c.settings))), readable(c.rows));
}

// Longer than a cell takes: the expected value keeps 32764 of the characters plus the
// three-character mark, 32767 in all.
const QString longValue(40000, 'x');

// The title never becomes a row. The header, footer and date lines each fill the first cell and
// leave the others empty.
INSTANTIATE_TEST_SUITE_P(
    Tables, XlsxSheetTest,
    testing::Values(
        SheetCase{
            "LinesAroundTheTable", names, records, fullSettings(),
            QList<QStringList>{{"Week 1", "", ""}, names} + recordCells +
                QList<QStringList>{{"Signed", "", ""}, {"Created: 2024-05-02 17:30:00", "", ""}}},
        SheetCase{"RecordsOnly", names, records, withoutHeader(), recordCells},
        SheetCase{
            "EmptyLogGivesTheFieldNames", logFieldNames, {}, plainSettings(), {logFieldNames}},
        SheetCase{"OverlongValueEndsWithTheMark",
                  {"Comment"},
                  {{longValue}},
                  plainSettings(),
                  {{"Comment"}, {QString(32764, 'x') + "..."}}}),
    [](const testing::TestParamInfo<SheetCase>& info) { return info.param.name; });

TEST(XlsxPageTest, PageSetupAndTextCells) {
    const ListedTable table(names, records);
    const QString sheet = QString::fromUtf8(
        support::zipMember(xlsxBytes(table, fullSettings()), "xl/worksheets/sheet1.xml"));
    // Margins, the page number field in the footer and one shared width for all three columns are
    // checked as text of the sheet XML.
    EXPECT_TRUE(sheet.contains(R"(<pageMargins left="0.3" right="0.3" top="0.3" bottom="0.3")"))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("<oddFooter>&amp;P</oddFooter>")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<col min="1" max="3" width="20\.)")))
        << sheet.toStdString();
    EXPECT_FALSE(sheet.contains("sheetProtection"));
    // Every value is a string: no cell holds a bare number.
    EXPECT_FALSE(sheet.contains(QRegularExpression(R"(<c r="\w+"( s="\d+")?><v>)")))
        << sheet.toStdString();
}

} // namespace
