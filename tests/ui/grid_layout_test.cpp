/*
 * Tests saving a grid's column layout to an INI-style file and reading it back, with the layout
 * name appended to every section name. Each test gets a fresh temporary directory from the fixture
 * and uses one fixed file name inside it. writeGridLayout writes a list of ColumnLayout values.
 * readGridLayout returns them, filling gaps from defaults and from the widths the columns have
 * now. The cases cover round trips, a missing file, a partial hand-edited file, the exact order of
 * written lines, keeping other sections, and a throw when the file cannot be written.
 */
#include "platform/error.h"
#include "ui/grid/grid_layout.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Found by argument lookup next to ColumnLayout.
static bool operator==(const ColumnLayout& a, const ColumnLayout& b) {
    // Compares all five fields, so EXPECT_EQ on vectors of ColumnLayout fails on a difference in
    // any of them.
    return a.ascending == b.ascending && a.visible == b.visible && a.sorted == b.sorted &&
           a.position == b.position && a.width == b.width;
}

// googletest looks this up to print ColumnLayout values in failure messages instead of raw bytes.
static void PrintTo(const ColumnLayout& c, std::ostream* out) {
    *out << "{asc " << c.ascending << ", vis " << c.visible << ", sorted " << c.sorted << ", pos "
         << c.position << ", width " << c.width << "}";
}

namespace {

// Suffix of every section this layout uses, as in "[PositionsTASK]"; sections ending in OTHER
// belong to another layout and must be left alone.
const QString kLayout = QStringLiteral("TASK");

// ASSERT_TRUE in a void helper only returns from the helper; the calling test goes on and fails
// later.
void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, so the later contains checks fail instead
    // of erroring.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class GridLayoutFile : public testing::Test {
protected:
    QString path() const { return dir_.filePath(QStringLiteral("datagrid.ini")); }

    QTemporaryDir dir_;
};

struct RoundTrip {
    std::string name;
    std::vector<ColumnLayout> columns;
};

class GridLayoutRoundTrip : public GridLayoutFile, public testing::WithParamInterface<RoundTrip> {};

// What is read back must not depend on the widths the columns have now.
TEST_P(GridLayoutRoundTrip, ReadsBackWhatWasWritten) {
    const std::vector<ColumnLayout>& columns = GetParam().columns;
    // In "Defaults", column 0 is written with width 60, read with current width 17, and must come
    // back as 60: stored widths win over current ones.
    writeGridLayout(path(), kLayout, columns);
    const std::vector<int> otherWidths(columns.size(), 17);
    EXPECT_EQ(readGridLayout(path(), kLayout, otherWidths), columns);
}

// The second case has positions out of index order, a hidden column, a sorted descending column
// and a width of 0.
const RoundTrip kRoundTrips[] = {
    {"Defaults", {{true, true, false, 0, 60}, {true, true, false, 1, 80}}},
    {"ReorderedHiddenSortedDescending",
     {{true, false, false, 2, 40}, {false, true, true, 0, 120}, {true, true, false, 1, 0}}},
    {"SingleColumn", {{false, true, true, 0, 300}}},
};

// Names each instance after its case, such as
// Layouts/GridLayoutRoundTrip.ReadsBackWhatWasWritten/Defaults.
INSTANTIATE_TEST_SUITE_P(Layouts, GridLayoutRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return info.param.name; });

TEST_F(GridLayoutFile, MissingFileGivesDefaultsWithTheCurrentWidths) {
    const std::vector<int> widths = {50, 70, 90};
    const std::vector<ColumnLayout> expected = {
        {true, true, false, 0, 50}, {true, true, false, 1, 70}, {true, true, false, 2, 90}};
    // With no file, column i is ascending, visible, unsorted, at position i, and keeps current
    // width i.
    EXPECT_EQ(readGridLayout(path(), kLayout, widths), expected);
    // Reading must not create the file.
    EXPECT_FALSE(QFile::exists(path()));
}

// A file edited by hand: missing keys, odd values, other letter case in names.
TEST_F(GridLayoutFile, PartialHandWrittenFileFillsInDefaults) {
    writeFile(path(), "[Columns Sort KindTASK]\n"
                      "Column0=Descending\n"
                      "Column1=ascending\n"
                      "[visible columnsTASK]\n"
                      "column1=0\n"
                      "Column2=yes\n"
                      "[SortedTASK]\n"
                      "Column2=2\n"
                      "[PositionsTASK]\n"
                      "Column0=2\n"
                      "Column1=x1\n"
                      "[Columns SizesTASK]\n"
                      "Column1=44\n"
                      "[Columns SizesOTHER]\n"
                      "Column0=999\n");
    const std::vector<int> widths = {10, 20, 30};
    // Traced per column. Column0: "Descending" makes it descending, missing keys leave it visible
    // and unsorted, position 2 is read, and width falls back to current 10. Column1: the lowercase
    // key in a lowercase section still hides it, so names match in any case. "x1" is not a number,
    // so position stays 1; width 44 is read. Column2: sorted by "2", still visible after "yes",
    // and the OTHER section's 999 is ignored.
    const std::vector<ColumnLayout> expected = {
        {false, true, false, 2, 10},
        // Only the exact text "Ascending" is ascending.
        {false, false, false, 1, 44},
        {true, true, true, 2, 30},
    };
    EXPECT_EQ(readGridLayout(path(), kLayout, widths), expected);
}

TEST_F(GridLayoutFile, WritesTheCountFirstThenOneSectionPerProperty) {
    writeGridLayout(
        path(), kLayout,
        std::vector<ColumnLayout>{{false, true, true, 1, 64}, {true, false, false, 0, 9}});
    // Splitting on optional carriage returns and dropping empty lines makes the check independent
    // of line endings and blank lines.
    const QStringList lines =
        QString::fromUtf8(readFile(path()))
            .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    // The count comes first in the Common section, then one section per property in a fixed order.
    // Sort kind is written as words; the other flags are written as 1 or 0.
    const QStringList expected = {
        "[CommonTASK]",       "ColumnsCount=2",    "[Columns Sort KindTASK]",
        "Column0=Descending", "Column1=Ascending", "[Visible ColumnsTASK]",
        "Column0=1",          "Column1=0",         "[SortedTASK]",
        "Column0=1",          "Column1=0",         "[PositionsTASK]",
        "Column0=1",          "Column1=0",         "[Columns SizesTASK]",
        "Column0=64",         "Column1=9",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(GridLayoutFile, KeepsOtherSectionsOfTheFile) {
    writeFile(path(), "[Columns SizesOTHER]\nColumn0=999\n");
    // A vector holding one value-initialized ColumnLayout.
    writeGridLayout(path(), kLayout, std::vector<ColumnLayout>{{}});
    const QByteArray text = readFile(path());
    EXPECT_TRUE(text.contains("[Columns SizesOTHER]")) << text.toStdString();
    EXPECT_TRUE(text.contains("Column0=999")) << text.toStdString();
}

TEST_F(GridLayoutFile, UnwritableFileThrows) {
    // The parent folder does not exist, so no file can be created there.
    const QString path = dir_.filePath(QStringLiteral("missing-folder/datagrid.ini"));
    EXPECT_THROW(writeGridLayout(path, kLayout, std::vector<ColumnLayout>{{}}), InOutError);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
