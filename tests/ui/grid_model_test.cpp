/*
 * Tests GridModel, the Qt item model that shows a Table, built from sample::table() and
 * sample::options(). The fixture adds two rows, then offers helpers that address cells as (column,
 * row), count any model signal, and record cellEdited reports. Edit cases check setData against
 * each column kind and role. Further tests cover flags, what each data role shows, and
 * program-made changes that are shown but not reported as edits. The last ones cover header
 * overrides, and row insertion, removal and reload emitting the matching signals.
 */
#include "tests/ui/sample_grid.h"
#include "ui/grid_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class GridModelTest : public testing::Test {
protected:
    // table_ is declared before model_, so it is built first and the model gets a constructed
    // table. The rows go in after the model exists: row 0 "b" with an unchecked box and a two-line
    // note, row 1 "a" checked.
    GridModelTest() : table_(sample::table()), model_(table_, sample::options()) {
        sample::addRows(
            table_, {{"b", "10", false, "first line\r\nsecond line"}, {"a", "9", true, "single"}});
    }

    // Column first and row second, the reverse of QAbstractItemModel::index, matching Table::cell.
    QModelIndex cell(int column, int row) const { return model_.index(row, column); }

    // Counts the times a signal is emitted.
    template <typename Signal> int* count(Signal signal) {
        // Each counter lives in its own heap int, so the pointer handed out stays valid when
        // counts_ grows.
        counts_.push_back(std::make_unique<int>(0));
        int* counter = counts_.back().get();
        // Using model_ as the context object ties the connection's life to the model.
        QObject::connect(&model_, signal, &model_, [counter] { ++*counter; });
        return counter;
    }

    void recordEdits() {
        // Stores each report as (column, row), the order cellEdited emits them in.
        QObject::connect(&model_, &GridModel::cellEdited, &model_,
                         [this](int column, int row) { edits_.emplace_back(column, row); });
    }

    Table table_;
    GridModel model_;
    std::vector<std::pair<int, int>> edits_; // (column, row)
    std::vector<std::unique_ptr<int>> counts_;
};

// One setData case on row 0: the column and role, the value passed, whether setData must accept
// it, and the table text expected afterwards.
struct Edit {
    std::string name;
    int column;
    int role;
    QVariant value;
    bool accepted;
    QString stored; // the table cell afterwards
};

class GridModelEdit : public GridModelTest, public testing::WithParamInterface<Edit> {};

// Only what the user changes through the view is reported, and only in editable columns.
TEST_P(GridModelEdit, ChangesEditableCellsAndReportsThem) {
    const Edit& edit = GetParam();
    recordEdits();
    const int* changed = count(&GridModel::dataChanged);
    EXPECT_EQ(model_.setData(cell(edit.column, 0), edit.value, edit.role), edit.accepted);
    EXPECT_EQ(table_.cell(edit.column, 0), edit.stored);
    using Edits = std::vector<std::pair<int, int>>;
    // A rejected edit must leave the cell unchanged and emit neither cellEdited nor dataChanged.
    // An accepted one emits each exactly once for that cell.
    const Edits expected = edit.accepted ? Edits{{edit.column, 0}} : Edits();
    EXPECT_EQ(edits_, expected);
    EXPECT_EQ(*changed, edit.accepted ? 1 : 0);
}

// Check boxes are stored as the text "True" or "False". In "TextIntoCheckBox", sending the text
// "True" with EditRole to the Work column is refused and the cell stays "False". Only a check
// state is taken there, and only in columns the options leave editable.
const Edit kEdits[] = {
    {"CheckEditableBox", sample::Work, Qt::CheckStateRole, int(Qt::Checked), true, "True"},
    {"UncheckEditableBox", sample::Work, Qt::CheckStateRole, int(Qt::Unchecked), true, "False"},
    {"TextIntoCheckBox", sample::Work, Qt::EditRole, QStringLiteral("True"), false, "False"},
    {"CheckFixedBox", sample::Done, Qt::CheckStateRole, int(Qt::Checked), false, "False"},
    {"EditableText", sample::Name, Qt::EditRole, QStringLiteral("renamed"), true, "renamed"},
    {"FixedText", sample::Hours, Qt::EditRole, QStringLiteral("12"), false, "10"},
    {"CheckStateIntoText", sample::Name, Qt::CheckStateRole, int(Qt::Checked), false, "b"},
};

INSTANTIATE_TEST_SUITE_P(Edits, GridModelEdit, testing::ValuesIn(kEdits),
                         [](const auto& info) { return info.param.name; });

TEST_F(GridModelTest, FlagsFollowKindAndEditability) {
    // Work is a check box that can be ticked but not text-edited. Done is a check box that is
    // neither checkable nor editable. Name is editable text and Hours is not.
    EXPECT_TRUE(model_.flags(cell(sample::Name, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model_.flags(cell(sample::Hours, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model_.flags(cell(sample::Work, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model_.flags(cell(sample::Work, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model_.flags(cell(sample::Done, 0)) & Qt::ItemIsUserCheckable);
}

TEST_F(GridModelTest, ShowsCheckBoxesWithoutTextAndTheFirstLineOfLongText) {
    // Check box cells give no display text, only a check state. Note shows only its first line for
    // display but the whole text for editing. Hours is centred.
    EXPECT_FALSE(cell(sample::Work, 1).data(Qt::DisplayRole).isValid());
    EXPECT_EQ(cell(sample::Work, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(cell(sample::Work, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(cell(sample::Name, 0).data(Qt::CheckStateRole).isValid());
    EXPECT_EQ(cell(sample::Note, 0).data(Qt::DisplayRole).toString(), "first line");
    EXPECT_EQ(cell(sample::Note, 0).data(Qt::EditRole).toString(), "first line\r\nsecond line");
    EXPECT_EQ(cell(sample::Hours, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter);
}

TEST_F(GridModelTest, ProgramChangesShowWithoutBeingReportedAsEdits) {
    recordEdits();
    const int* changed = count(&GridModel::dataChanged);
    // Changes through setCellText and setCellChecked reach the table and emit dataChanged twice in
    // total. edits_ stays empty because they are not user edits.
    model_.setCellText(sample::Hours, 1, QStringLiteral("7.5"));
    model_.setCellChecked(sample::Done, 1, true);
    EXPECT_EQ(table_.cell(sample::Hours, 1), "7.5");
    EXPECT_EQ(table_.cell(sample::Done, 1), "True");
    EXPECT_EQ(*changed, 2);
    EXPECT_TRUE(edits_.empty());
}

// Translations replace the headers; the table's own headers stay as they were.
TEST_F(GridModelTest, HeaderOverridesTableHeader) {
    EXPECT_EQ(model_.headerData(sample::Hours, Qt::Horizontal).toString(), "Hours");
    const int* headerChanged = count(&GridModel::headerDataChanged);
    // The override is kept in the model; the Table's own header is untouched and headerDataChanged
    // fires once.
    EXPECT_TRUE(model_.setHeaderData(sample::Hours, Qt::Horizontal, QStringLiteral("Stunden")));
    EXPECT_EQ(model_.headerData(sample::Hours, Qt::Horizontal).toString(), "Stunden");
    EXPECT_EQ(model_.headerData(sample::Name, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(table_.column(sample::Hours).header, "Hours");
    EXPECT_EQ(*headerChanged, 1);
}

TEST_F(GridModelTest, RowChangesAndReloadFollowTheTable) {
    const int* inserted = count(&GridModel::rowsInserted);
    const int* removed = count(&GridModel::rowsRemoved);
    const int* reset = count(&GridModel::modelReset);

    // appendRow returns the new row's index, here 2, and gives the check box cell "False".
    EXPECT_EQ(model_.appendRow(), 2);
    EXPECT_EQ(model_.rowCount(), 3);
    EXPECT_EQ(table_.cell(sample::Work, 2), "False");
    // Removing row 0 moves "a" up to row 0.
    model_.removeTableRow(0);
    EXPECT_EQ(model_.rowCount(), 2);
    EXPECT_EQ(cell(sample::Name, 0).data().toString(), "a");

    // Rows changed in the table directly only show after reload(), which emits modelReset once and
    // no row signals, so inserted and removed stay at 1.
    table_.clear();
    sample::addRows(table_, {{"x", "1", false, ""},
                             {"y", "2", false, ""},
                             {"z", "3", false, ""},
                             {"w", "4", false, ""}});
    model_.reload();
    EXPECT_EQ(model_.rowCount(), 4);
    EXPECT_EQ(cell(sample::Name, 3).data().toString(), "w");
    EXPECT_EQ(*inserted, 1);
    EXPECT_EQ(*removed, 1);
    EXPECT_EQ(*reset, 1);
}

} // namespace
