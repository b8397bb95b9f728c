/*
 * Tests StringTable, both the built-in table of language blocks and tables filled by addBlock from
 * tab-separated text. A block is named by a base in hundreds, and each text number is the base
 * plus a row. Lookups by base and row fall back to the English block 100 when a block or a row is
 * missing. Malformed block text is refused with a StringTableError that names the file and line,
 * and blockBaseFromFileName derives a base from a file name.
 */
#include "setup/engine/string_table.h"
#include "tests/setup/qt_printers.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// numbers() returns full text numbers, so subtracting the base gives rows; for example, 105 in
// block 100 is row 5.
QSet<int> rowsOf(const StringTable& table, int base) {
    QSet<int> rows;
    for (int number : table.numbers(base))
        rows.insert(number - base);
    return rows;
}

TEST(BuiltInStringTableTest, HasTwelveBlocksWithTheEnglishRows) {
    const StringTable table = StringTable::builtIn();
    ASSERT_EQ(table.blocks(),
              QList<int>({100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200}));
    const QSet<int> english = rowsOf(table, 100);
    // English has 84 rows, with gaps such as rows 70 and 71, which the checks below confirm are
    // absent.
    EXPECT_EQ(english.size(), 84);
    EXPECT_FALSE(english.contains(70));
    EXPECT_FALSE(english.contains(71));
    for (int base : table.blocks()) {
        // Every block must have exactly the English rows. The only allowed exception is row 86 in
        // blocks 900 and 1100.
        QSet<int> expected = english;
        // Korean and Simplified Chinese may lack row 86; it then falls back to English.
        if ((base == 900 || base == 1100) && !rowsOf(table, base).contains(86))
            expected.remove(86);
        EXPECT_EQ(rowsOf(table, base), expected) << "block " << base;
        for (int row : expected)
            EXPECT_FALSE(table.text(base, row).isEmpty()) << base + row;
    }
}

TEST(BuiltInStringTableTest, EnglishRowsAreExact) {
    const StringTable table = StringTable::builtIn();
    EXPECT_EQ(table.text(100, 1), QStringLiteral("Welcome to"));
    EXPECT_EQ(table.text(100, 5),
              QStringLiteral(".  When you are ready, click the 'Install Now' button and "));
    EXPECT_EQ(table.text(100, 6), QStringLiteral(" will be installed."));
    EXPECT_EQ(table.text(100, 34),
              QStringLiteral("Setup Error! Did you extract your files?  This setup program could "
                             "not access one or more of the files it needed.  If you received "
                             "this program as a .ZIP file, make sure you EXTRACT all of the files "
                             "to the same folder before running Setup."));
    EXPECT_EQ(table.text(100, 84),
              QStringLiteral("It is recommended that you allow this setup program to close them "
                             "for you, but if you need to save anything in any open program, "
                             "please do so now before clicking \"Yes.\""));
    EXPECT_EQ(table.text(100, 86),
              QStringLiteral("To start installation of this missing component, click the button "
                             "below."));
}

TEST(BuiltInStringTableTest, TranslatedBlocksAreUsed) {
    const StringTable table = StringTable::builtIn();
    EXPECT_EQ(table.text(200, 1), QStringLiteral("Bienvenue dans"));
    EXPECT_EQ(table.text(400, 1), QStringLiteral("Willkommen bei"));
    EXPECT_EQ(table.text(1200, 1), QStringLiteral("Добро пожаловать в программу"));
}

TEST(StringTableTest, MissingRowFallsBackToEnglish) {
    StringTable table;
    // 101 is row 1 and 122 is row 22 of block 100.
    table.addBlock(100, "101\tWelcome to\n122\tNotice\n", QStringLiteral("100-English.txt"));
    table.addBlock(200, "201\tBienvenue dans\n", QStringLiteral("200-French.txt"));
    EXPECT_EQ(table.text(200, 1), QStringLiteral("Bienvenue dans"));
    EXPECT_EQ(table.text(200, 22), QStringLiteral("Notice"));
    // Block 300 was never added, so the whole lookup goes to English.
    EXPECT_EQ(table.text(300, 22), QStringLiteral("Notice")) << "a block that is missing whole";
    // When the row is missing from English too, the result is an empty QString.
    EXPECT_EQ(table.text(200, 70), QString()) << "a row that English lacks too";
}

TEST(StringTableTest, KeepsBlanksAndReadsEscapes) {
    StringTable table;
    table.addBlock(100,
                   "\xEF\xBB\xBF"
                   "105\t.  When ready \r\n\n106\t will\\nbe \\\\n installed\\x\n",
                   QStringLiteral("100-English.txt"));
    // The trailing space is kept and only the \r of the line ending is dropped.
    EXPECT_EQ(table.text(100, 5), QStringLiteral(".  When ready "));
    // A backslash-n becomes a line break and a double backslash becomes one backslash, so a double
    // backslash followed by n stays as a backslash and n. An unknown escape such as backslash-x
    // stays as written.
    EXPECT_EQ(table.text(100, 6), QStringLiteral(" will\nbe \\n installed\\x"));
    // The blank line adds no number.
    EXPECT_EQ(table.numbers(100), QList<int>({105, 106}));
}

struct BadBlockCase {
    const char* name;
    const char* content;
    const char* message;
};

// With this printer, gtest shows the case name instead of raw bytes when a case fails.
void PrintTo(const BadBlockCase& c, std::ostream* os) {
    *os << c.name;
}

class BadBlockTest : public testing::TestWithParam<BadBlockCase> {};

TEST_P(BadBlockTest, IsRefusedWithFileAndLine) {
    StringTable table;
    // If addBlock returns, FAIL ends the test; any exception other than StringTableError escapes
    // and gtest reports it.
    try {
        table.addBlock(200, GetParam().content, QStringLiteral("200-French.txt"));
        FAIL() << "accepted";
    } catch (const StringTableError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BadBlockTest,
    testing::Values(BadBlockCase{"no_tab", "201\tok\n202 Programme\n",
                                 "200-French.txt, line 2: no tab after the text number"},
                    BadBlockCase{"not_a_number", "\nx01\tBienvenue\n",
                                 "200-French.txt, line 2: the text number is not a number"},
                    BadBlockCase{"row_of_another_block", "101\tWelcome\n",
                                 "200-French.txt, line 1: text number 101 is outside block 200"},
                    BadBlockCase{"row_past_86", "287\tTrop\n",
                                 "200-French.txt, line 1: text number 287 is outside block 200"},
                    BadBlockCase{"row_zero", "200\tZero\n",
                                 "200-French.txt, line 1: text number 200 is outside block 200"},
                    BadBlockCase{"repeated_row", "201\tA\n201\tB\n",
                                 "200-French.txt, line 2: text number 201 repeated"}),
    [](const testing::TestParamInfo<BadBlockCase>& info) { return std::string(info.param.name); });

TEST(StringTableTest, BlockBaseComesFromTheFileName) {
    // Only a hundreds base from 100 to 1200 followed by "-name.txt" is accepted. 150 is not a
    // hundred, 1300 is past the last block, and a name without a number or with an extra suffix
    // also gives 0.
    EXPECT_EQ(blockBaseFromFileName(QStringLiteral("100-English.txt")), 100);
    EXPECT_EQ(blockBaseFromFileName(QStringLiteral("1000-ChineseTraditional.txt")), 1000);
    EXPECT_EQ(blockBaseFromFileName(QStringLiteral("150-Odd.txt")), 0);
    EXPECT_EQ(blockBaseFromFileName(QStringLiteral("1300-Klingon.txt")), 0);
    EXPECT_EQ(blockBaseFromFileName(QStringLiteral("English.txt")), 0);
    EXPECT_EQ(blockBaseFromFileName(QStringLiteral("100-English.txt.orig")), 0);
}

} // namespace
