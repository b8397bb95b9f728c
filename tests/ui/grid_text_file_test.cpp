/*
 * Tests reading and writing a Table as a text file: UTF-16 with a byte-order mark, comma-separated
 * fields, and CRLF at line ends. Each GridCase may first save rows and compare the written bytes
 * exactly. It then writes the case's bytes to disk and loads them into a table that already holds
 * a row, checking the rows and any GridError message. The cases cover quoting, line breaks in long
 * text, check box texts, short and blank lines, files without a mark, and a row with too many
 * cells. Separate tests check gridText byte for byte and a load of a missing file.
 */
#include "ui/grid/grid_text_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The four columns; Comment is the only LongText column and Done the only CheckBox column, the two
// kinds the format treats differently.
std::vector<Column> columns() {
    return {{QStringLiteral("Name"), ColumnKind::Text},
            {QStringLiteral("Comment"), ColumnKind::LongText},
            {QStringLiteral("Done"), ColumnKind::CheckBox},
            {QStringLiteral("Note"), ColumnKind::Text}};
}

// Rows may be shorter than the column list; cells not given keep the table's defaults.
Table tableOf(const Rows& rows) {
    Table table(columns());
    for (const auto& row : rows) {
        const int r = table.addRow();
        for (size_t c = 0; c < row.size(); ++c)
            table.setCell(static_cast<int>(c), r, QString::fromStdString(row[c]));
    }
    return table;
}

Rows rowsOf(const Table& table) {
    Rows rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < table.columnCount(); ++c)
            row.push_back(table.cell(c, r).toStdString());
    }
    return rows;
}

// Each UTF-16 unit becomes two bytes after the mark, low byte first unless bigEndian. For example,
// é (0x00E9) gives e9 00, or 00 e9 when big-endian. Characters outside the basic plane are already
// two units in the u16string_view.
QByteArray utf16(std::u16string_view text, bool bigEndian = false) {
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (char16_t u : text) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

std::string hex(const QByteArray& bytes) {
    // Space-separated hex makes byte differences readable when EXPECT_EQ fails.
    return bytes.toHex(' ').toStdString();
}

struct GridCase {
    const char* name;
    std::optional<Rows> saved; // when set, saving these rows writes exactly `file`
    QByteArray file;
    Rows loaded;
    const char* error = nullptr; // GridError message of the load
};

// Fields holding a comma or quote are quoted, with inner quotes doubled. In LongText a CRLF is
// saved as '|' and a lone CR or LF is dropped. A '|' read back anywhere becomes a line break, so
// "a|b" in a Text cell does not round-trip. Check boxes read "1" or any case of "true" as True and
// anything else as False. A blank line loads as a row of defaults. Bytes without a mark load one
// character per byte. In the last case, the fifth field of row 1 throws, and the rows read before
// it stay.
const GridCase kCases[] = {
    {"Comma", Rows{{"a,b", "", "False", ""}}, utf16(u"\"a,b\",,False,\r\n"),
     Rows{{"a,b", "", "False", ""}}},
    {"SingleQuote", Rows{{"\"", "", "False", ""}}, utf16(u"\"\"\"\",,False,\r\n"),
     Rows{{"\"", "", "False", ""}}},
    {"QuotedWords", Rows{{"say \"hi\"", "", "True", ""}}, utf16(u"\"say \"\"hi\"\"\",,True,\r\n"),
     Rows{{"say \"hi\"", "", "True", ""}}},
    {"CommentLines", Rows{{"x", "one\r\ntwo", "True", ""}}, utf16(u"x,one|two,True,\r\n"),
     Rows{{"x", "one\r\ntwo", "True", ""}}},
    {"LoneLineFeedDropped", Rows{{"x", "one\ntwo", "False", ""}}, utf16(u"x,onetwo,False,\r\n"),
     Rows{{"x", "onetwo", "False", ""}}},
    {"LiteralBarIsLineBreak", Rows{{"a|b", "", "False", ""}}, utf16(u"a|b,,False,\r\n"),
     Rows{{"a\r\nb", "", "False", ""}}},
    {"CommaAndLineBreak", Rows{{"", "a,\r\nb", "False", ""}}, utf16(u",\"a,|b\",False,\r\n"),
     Rows{{"", "a,\r\nb", "False", ""}}},
    {"StrayCarriageReturnDropped", std::nullopt, utf16(u"x,a\rb,True,\"c\r,d\"\r\n"),
     Rows{{"x", "ab", "True", "c,d"}}},
    {"EmptyFields", Rows{{"", "", "", ""}}, utf16(u",,False,\r\n"), Rows{{"", "", "False", ""}}},
    {"EmptyCheckBoxReadsFalse", std::nullopt, utf16(u"a,,,\r\n"), Rows{{"a", "", "False", ""}}},
    {"CheckBoxTexts", std::nullopt, utf16(u"a,,1,\r\nb,,TRUE,\r\nc,,yes,\r\nd,,tRuE,\r\ne,,0,\r\n"),
     Rows{{"a", "", "True", ""},
          {"b", "", "True", ""},
          {"c", "", "False", ""},
          {"d", "", "True", ""},
          {"e", "", "False", ""}}},
    {"BlankLine", std::nullopt, utf16(u"a,b,True,c\r\n\r\nd,,False,\r\n"),
     Rows{{"a", "b", "True", "c"}, {"", "", "False", ""}, {"d", "", "False", ""}}},
    {"ShortLineKeepsDefaults", std::nullopt, utf16(u"a\r\n"), Rows{{"a", "", "False", ""}}},
    {"NoFinalLineBreak", std::nullopt, utf16(u"a,b,True,\"c,d\""), Rows{{"a", "b", "True", "c,d"}}},
    {"EmptyTable", Rows{}, utf16(u""), Rows{}},
    {"EmptyFile", std::nullopt, QByteArray(), Rows{}},
    {"Unicode", Rows{{"Zoë", "日本語 ✓", "True", "😀"}}, utf16(u"Zoë,日本語 ✓,True,😀\r\n"),
     Rows{{"Zoë", "日本語 ✓", "True", "😀"}}},
    {"EightBitWithoutMark", std::nullopt, QByteArray("caf\xe9,na\xefve,1,\xa9\r\n"),
     Rows{{"café", "naïve", "True", "©"}}},
    {"BigEndianMark", std::nullopt, utf16(u"x,y,True,z\r\n", true), Rows{{"x", "y", "True", "z"}}},
    {"CellOutOfBounds", std::nullopt, utf16(u"a,,False,\r\nb,,True,,extra\r\nc,,False,\r\n"),
     Rows{{"a", "", "False", ""}, {"b", "", "True", ""}}, "Cell out of bounds (4, 1)"},
};

class GridTextFileTest : public testing::TestWithParam<GridCase> {
protected:
    QTemporaryDir dir_;
    // Initialized from dir_, which is declared first and so already exists.
    QString path_ = dir_.filePath(QStringLiteral("table.txt"));
};

TEST_P(GridTextFileTest, SavesAndLoads) {
    const GridCase& c = GetParam();
    // When rows are given, saving them must produce exactly the case's bytes; the load below uses
    // those same bytes in every case.
    if (c.saved) {
        saveGridText(tableOf(*c.saved), path_);
        QFile written(path_);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(hex(written.readAll()), hex(c.file));
    }

    QFile file(path_);
    // Truncate drops any longer content the save step left behind.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.file);
    file.close();
    // Every expected result lacks this row, which shows that a load replaces the table's rows
    // instead of adding to them.
    Table table = tableOf({{"left", "over", "True", "row"}});
    if (c.error) {
        // try/catch instead of EXPECT_THROW so the message can be compared; the rows are still
        // checked after the throw.
        try {
            loadGridText(table, path_);
            ADD_FAILURE() << "no GridError";
        } catch (const GridError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    } else {
        loadGridText(table, path_);
    }
    EXPECT_EQ(rowsOf(table), c.loaded);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridTextFileTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GridTextBytes, SmallTableByteForByte) {
    const Table table = tableOf({{"a", "b", "1", ""}, {"", "\"", "", "é"}});
    // gridText gives the file's bytes without writing a file; the expected text starts with the
    // same little-endian mark utf16() writes.
    EXPECT_EQ(hex(gridText(table)), "ff fe "
                                    "61 00 2c 00 62 00 2c 00 54 00 72 00 75 00 65 00 2c 00 0d 00 "
                                    "0a 00 "
                                    "2c 00 22 00 22 00 22 00 22 00 2c 00 46 00 61 00 6c 00 73 00 "
                                    "65 00 2c 00 e9 00 0d 00 0a 00");
}

TEST(GridTextLoad, MissingFileKeepsTheTable) {
    QTemporaryDir dir;
    Table table = tableOf({{"kept", "", "True", ""}});
    // A file that cannot be opened throws InOutError, and the table keeps its existing row.
    EXPECT_THROW(loadGridText(table, dir.filePath(QStringLiteral("missing.txt"))), InOutError);
    EXPECT_EQ(rowsOf(table), (Rows{{"kept", "", "True", ""}}));
}

} // namespace
