/*
 * Tests Table storage directly. It checks that editing one cell leaves the row's other cells
 * intact whatever the lengths involved, and that addRow with fewer cells than columns fills the
 * rest with defaults. It also checks that the running text-unit total matches a recount after
 * every kind of change. Checkbox cells hold the text True or False.
 */
#include "ui/grid/table.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Packed rows shift the offsets of every later cell when one cell changes length: compare a
// row against a plain model after each edit.
TEST(Table, EditsOfEveryLengthKeepTheOtherCells) {
    Table table({{QStringLiteral("A"), ColumnKind::Text},
                 {QStringLiteral("B"), ColumnKind::CheckBox},
                 {QStringLiteral("C"), ColumnKind::LongText}});
    table.addRow();
    // Row 0 stays untouched as a neighbour; every edit goes to row 1, which starts with empty text
    // and False in the checkbox column.
    const int row = table.addRow();
    std::vector<QString> model = {QString(), QStringLiteral("False"), QString()};

    struct Edit {
        int column;
        QString text;
        QString stored;
    };
    // Each edit gives the text set and the text expected back: the checkbox column stores True for
    // 1 and TRUE, and False for yes and for empty text.
    const std::array<Edit, 9> edits = {{
        {0, QStringLiteral("first"), QStringLiteral("first")},
        {2, QStringLiteral("line\r\nbreak"), QStringLiteral("line\r\nbreak")},
        {1, QStringLiteral("1"), QStringLiteral("True")},
        {0, QString(), QString()},
        {1, QStringLiteral("TRUE"), QStringLiteral("True")},
        {0, QStringLiteral("a much longer first cell"), QStringLiteral("a much longer first cell")},
        {1, QStringLiteral("yes"), QStringLiteral("False")},
        {2, QString(), QString()},
        {1, QString(), QStringLiteral("False")},
    }};
    for (const Edit& edit : edits) {
        table.setCell(edit.column, row, edit.text);
        model[edit.column] = edit.stored;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(table.cell(c, row).toStdString(), model[c].toStdString())
                << "after setting column " << edit.column << " to " << edit.text.toStdString();
        // The checked state must agree with the stored True or False text.
        EXPECT_EQ(table.checked(1, row), model[1] == u"True");
    }
    // Row 0 must keep its defaults after all the edits to row 1.
    EXPECT_EQ(table.cell(0, 0), QString());
    EXPECT_EQ(table.cell(1, 0), QStringLiteral("False"));

    table.setChecked(1, 0, true);
    // Once row 0 is removed, the edited row becomes row 0 and keeps its last first cell.
    table.removeRow(0);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.cell(0, 0).toStdString(), model[0].toStdString());
}

TEST(Table, AddRowWithLeadingCellsKeepsDefaultsAfterThem) {
    Table table({{QStringLiteral("A"), ColumnKind::CheckBox},
                 {QStringLiteral("B"), ColumnKind::Text},
                 {QStringLiteral("C"), ColumnKind::CheckBox}});
    const std::array<QStringView, 2> cells = {u"true", u"text"};
    // Two cells for three columns: the lowercase true is stored as True, and the third column gets
    // the checkbox default False.
    const int row = table.addRow(cells);
    EXPECT_EQ(table.cell(0, row), QStringLiteral("True"));
    EXPECT_EQ(table.cell(1, row), QStringLiteral("text"));
    EXPECT_EQ(table.cell(2, row), QStringLiteral("False"));
    // Rewriting the middle cell with shorter text must not disturb the default after it.
    table.setCell(1, row, QStringLiteral("x"));
    EXPECT_EQ(table.cell(2, row), QStringLiteral("False"));
}

// The running total sizes the buffer of every save; a total that outlives removed rows makes
// each later save of the log reserve room for them again.
TEST(Table, TextUnitsFollowEveryChange) {
    Table table({{QStringLiteral("A"), ColumnKind::Text},
                 {QStringLiteral("B"), ColumnKind::CheckBox},
                 {QStringLiteral("C"), ColumnKind::LongText}});
    // Recounts by summing the UTF-16 length of every cell, checkbox texts included.
    const auto counted = [&table] {
        qsizetype units = 0;
        for (int r = 0; r < table.rowCount(); ++r)
            for (int c = 0; c < table.columnCount(); ++c)
                units += table.cellView(c, r).size();
        return units;
    };
    const std::array<QStringView, 3> cells = {u"first row", u"true", u"a\r\nb"};
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"addRow with cells", [&] { table.addRow(cells); }},
        {"addRow", [&] { table.addRow(); }},
        {"setCell", [&] { table.setCell(2, 1, QStringLiteral("a longer comment")); }},
        {"addRow again", [&] { table.addRow(cells); }},
        {"removeRow in the middle", [&] { table.removeRow(1); }},
        {"removeRow last", [&] { table.removeRow(table.rowCount() - 1); }},
        {"clear", [&] { table.clear(); }},
        {"addRow after clear", [&] { table.addRow(cells); }},
    };
    // Each step is checked on its own, so a mismatch names the operation that left the total
    // wrong.
    for (const auto& [name, step] : steps) {
        step();
        EXPECT_EQ(table.textUnits(), counted()) << "after " << name;
    }
}

} // namespace
