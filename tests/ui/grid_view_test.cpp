/*
 * Drives a GridView over a GridModel built from a four-row sample table. It checks how sorting
 * maps view rows back to table rows, how a saved layout file restores column order, widths, hidden
 * columns and sort state, how the header context menu hides and shows columns, and how the footer
 * sum tracks table edits. Each test gets a fresh fixture: the table is filled after the model is
 * built, then the view is attached, sized and shown. The sort checks trace the fixture rows
 * b/10/true, C/9/false, a/100/true and d/x/false through the view.
 */
#include "tests/ui/sample_grid.h"
#include "ui/grid_view.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GridViewTest : public testing::Test {
protected:
    // Members are built in declaration order, so table_ exists before model_ is made from it, and
    // view_ is destroyed before the model and table it uses.
    GridViewTest() : table_(sample::table()), model_(table_, sample::options()) {
        // These are table rows 0 to 3; every expected order below is traced from these values, so
        // changing them means recomputing those orders.
        sample::addRows(table_, {{"b", "10", true, ""},
                                 {"C", "9", false, ""},
                                 {"a", "100", true, ""},
                                 {"d", "x", false, ""}});
        view_.setGridModel(&model_);
        view_.resize(600, 300);
        // Showing the view lays out its header, viewport and footer, which the visibility and
        // geometry checks rely on.
        view_.show();
    }

    // The table rows in the order the view shows them.
    std::vector<int> shownTableRows() {
        // Makes each view row current in turn and reads the table row it maps to, so calling this
        // leaves the last view row current.
        std::vector<int> rows;
        for (int row = 0; row < view_.model()->rowCount(); ++row) {
            view_.setCurrentIndex(view_.model()->index(row, 0));
            rows.push_back(view_.currentTableRow());
        }
        return rows;
    }

    // The file sits in the fixture's temporary folder, so it does not exist until a test saves a
    // layout there.
    QString layoutPath() const { return dir_.filePath(QStringLiteral("datagrid.ini")); }

    QTemporaryDir dir_;
    Table table_;
    GridModel model_;
    GridView view_;
};

TEST_F(GridViewTest, ShowsTheTableOrderUntilSorted) {
    // With nothing selected the current table row is -1; unsorted, view row n shows table row n.
    EXPECT_EQ(view_.currentTableRow(), -1);
    EXPECT_EQ(shownTableRows(), (std::vector<int>{0, 1, 2, 3}));
}

// One sort case: the column and order to apply, and the table rows expected from the top of the
// view down.
struct Sort {
    std::string name;
    int column;
    Qt::SortOrder order;
    std::vector<int> tableRows; // in the view's order
};

class GridViewSort : public GridViewTest, public testing::WithParamInterface<Sort> {};

TEST_P(GridViewSort, CurrentRowMapsToItsTableRow) {
    const Sort& sort = GetParam();
    view_.sortByColumn(sort.column, sort.order);
    EXPECT_EQ(shownTableRows(), sort.tableRows);
}

// Traced from the fixture: Hours ascending reads x as 0, then 9, 10, 100; descending reverses
// that; Work puts the unchecked rows 1 and 3 before the checked 0 and 2, each pair keeping table
// order.
const Sort kSorts[] = {
    // Letter case does not count: a, b, C, d.
    {"AlphabeticIgnoresCase", sample::Name, Qt::AscendingOrder, {2, 0, 1, 3}},
    // By value, not by text; a text that is no number reads as 0.
    {"NumericByValue", sample::Hours, Qt::AscendingOrder, {3, 1, 0, 2}},
    {"NumericDescending", sample::Hours, Qt::DescendingOrder, {2, 0, 1, 3}},
    {"BooleanCheckedLast", sample::Work, Qt::AscendingOrder, {1, 3, 0, 2}},
};

// The lambda names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(Sorts, GridViewSort, testing::ValuesIn(kSorts),
                         [](const auto& info) { return info.param.name; });

TEST_F(GridViewTest, SelectTableRowFindsItInTheSortedView) {
    view_.sortByColumn(sample::Name, Qt::DescendingOrder); // d, C, b, a
    // In d, C, b, a table row 1 (C) is view row 1 and table row 2 (a) is view row 3; selecting the
    // second row replaces the first, so one row stays selected.
    view_.selectTableRow(1);
    EXPECT_EQ(view_.currentTableRow(), 1);
    EXPECT_EQ(view_.currentIndex().row(), 1);
    const QModelIndexList selected = view_.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), 1);

    view_.selectTableRow(2);
    EXPECT_EQ(view_.currentTableRow(), 2);
    EXPECT_EQ(view_.currentIndex().row(), 3);
    EXPECT_EQ(view_.selectionModel()->selectedRows().size(), 1);
}

// The current row stays on its table row when the table changes under the sorted view.
TEST_F(GridViewTest, CurrentRowFollowsResorting) {
    // Ascending by Hours the view reads table rows 3, 1, 0, 2, so table row 0 starts at view row
    // 2.
    view_.sortByColumn(sample::Hours, Qt::AscendingOrder);
    view_.selectTableRow(0);
    // Raising row 0 to 1000 moves it last, giving 3, 1, 2, 0, and the current index must follow it
    // to view row 3.
    model_.setCellText(sample::Hours, 0, QStringLiteral("1000"));
    EXPECT_EQ(view_.currentTableRow(), 0);
    EXPECT_EQ(view_.currentIndex().row(), 3);
}

TEST_F(GridViewTest, LayoutRoundTripThroughViews) {
    QHeaderView* header = view_.horizontalHeader();
    // Moves Note to the first visual position; with the widths, the hidden column and the sort
    // below, every part of the layout differs from the defaults.
    header->moveSection(header->visualIndex(sample::Note), 0);
    view_.setColumnWidth(sample::Name, 140);
    view_.setColumnWidth(sample::Done, 33);
    view_.setColumnWidth(sample::Hours, 77);
    view_.setColumnHidden(sample::Hours, true);
    view_.sortByColumn(sample::Work, Qt::DescendingOrder);
    view_.saveLayout(layoutPath(), QStringLiteral("TASK"));

    // A fresh view on the same model reads the layout back under the same section name.
    GridView restored;
    restored.setGridModel(&model_);
    restored.applyLayout(layoutPath(), QStringLiteral("TASK"));
    QHeaderView* restoredHeader = restored.horizontalHeader();
    for (int column = 0; column < model_.columnCount(); ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(restoredHeader->visualIndex(column), header->visualIndex(column));
        EXPECT_EQ(restored.isColumnHidden(column), view_.isColumnHidden(column));
        // Widths are compared only for shown columns; the hidden one is checked after it is shown
        // again.
        if (!view_.isColumnHidden(column)) {
            EXPECT_EQ(restored.columnWidth(column), view_.columnWidth(column));
        }
    }
    EXPECT_EQ(restoredHeader->sortIndicatorSection(), sample::Work);
    EXPECT_EQ(restoredHeader->sortIndicatorOrder(), Qt::DescendingOrder);
    // The hidden column comes back at the width it had.
    restored.setColumnHidden(sample::Hours, false);
    EXPECT_EQ(restored.columnWidth(sample::Hours), 77);
}

// Each column keeps its own direction: sorting by another column later does not lose it.
TEST_F(GridViewTest, LayoutKeepsTheSortKindOfEveryColumn) {
    // Name is sorted descending before Hours ascending, so the file must still record Name's
    // direction after the second sort.
    view_.sortByColumn(sample::Name, Qt::DescendingOrder);
    view_.sortByColumn(sample::Hours, Qt::AscendingOrder);
    view_.saveLayout(layoutPath(), QStringLiteral("TASK"));

    QFile file(layoutPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Takes the text after the section header up to the next '[', so the checks see only that
    // section's keys.
    const QString sortKinds =
        text.section(QStringLiteral("[Columns Sort KindTASK]"), 1).section(QLatin1Char('['), 0, 0);
    EXPECT_TRUE(sortKinds.contains(QStringLiteral("Column0=Descending"))) << text.toStdString();
    EXPECT_TRUE(sortKinds.contains(QStringLiteral("Column1=Ascending"))) << text.toStdString();
}

TEST_F(GridViewTest, MissingLayoutFileChangesNothing) {
    // Settings made before applying a missing file must stay as they are.
    view_.setColumnWidth(sample::Name, 123);
    view_.setColumnHidden(sample::Work, true);
    view_.applyLayout(layoutPath(), QStringLiteral("TASK"));
    EXPECT_EQ(view_.columnWidth(sample::Name), 123);
    EXPECT_TRUE(view_.isColumnHidden(sample::Work));
    // -1 means no sort indicator was ever set.
    EXPECT_EQ(view_.horizontalHeader()->sortIndicatorSection(), -1);
    // Applying a missing layout must not create the file.
    EXPECT_FALSE(QFile::exists(layoutPath()));
}

TEST_F(GridViewTest, HeaderMenuHidesAndShowsColumns) {
    QHeaderView* header = view_.horizontalHeader();
    // Requests the header menu at a point inside the header, finds it by object name, closes it
    // and returns its action with the given text, or nullptr.
    auto action = [&](const QString& text) -> QAction* {
        emit header->customContextMenuRequested(QPoint(5, 5));
        auto* menu = view_.findChild<QMenu*>(QStringLiteral("columnsMenu"));
        if (menu == nullptr) {
            return nullptr;
        }
        menu->close();
        for (QAction* candidate : menu->actions()) {
            if (candidate->text() == text) {
                return candidate;
            }
        }
        return nullptr;
    };
    // Renaming the header checks that the menu takes its texts from the model's current header
    // data.
    model_.setHeaderData(sample::Hours, Qt::Horizontal, QStringLiteral("Stunden"));

    QAction* hours = action(QStringLiteral("Stunden"));
    ASSERT_NE(hours, nullptr);
    // A checked action means the column is shown.
    EXPECT_TRUE(hours->isChecked());
    hours->trigger();
    EXPECT_TRUE(view_.isColumnHidden(sample::Hours));

    hours = action(QStringLiteral("Stunden"));
    ASSERT_NE(hours, nullptr);
    EXPECT_FALSE(hours->isChecked());
    hours->trigger();
    EXPECT_FALSE(view_.isColumnHidden(sample::Hours));
}

TEST_F(GridViewTest, HeaderMenuKeepsTheLastShownColumn) {
    // Hides every column except Note.
    for (int column : {sample::Name, sample::Hours, sample::Work, sample::Done}) {
        view_.setColumnHidden(column, true);
    }
    emit view_.horizontalHeader()->customContextMenuRequested(QPoint(5, 5));
    auto* menu = view_.findChild<QMenu*>(QStringLiteral("columnsMenu"));
    ASSERT_NE(menu, nullptr);
    menu->close();
    // Only the action of the last shown column is disabled, so the menu cannot hide every column.
    for (QAction* action : menu->actions()) {
        EXPECT_EQ(action->isEnabled(), action->text() != QStringLiteral("Note"))
            << action->text().toStdString();
    }
}

TEST_F(GridViewTest, FooterSumFollowsTheTable) {
    // The sum starts at 10 + 9 + 100 + 0 = 119.
    view_.setFooterSum(sample::Hours);
    auto* sum = view_.findChild<QLabel*>(QStringLiteral("footerSum"));
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->text(), "119"); // "x" counts as 0

    // Row 3 goes from x (0) to 0.25, giving 119.25; a new row of -20 gives 99.25; removing table
    // row 2 (100) leaves -0.75; an emptied table after reload sums to 0.
    model_.setCellText(sample::Hours, 3, QStringLiteral("0.25"));
    EXPECT_EQ(sum->text(), "119.25");
    const int row = model_.appendRow();
    model_.setCellText(sample::Hours, row, QStringLiteral("-20"));
    EXPECT_EQ(sum->text(), "99.25");
    model_.removeTableRow(2);
    EXPECT_EQ(sum->text(), "-0.75");
    table_.clear();
    model_.reload();
    EXPECT_EQ(sum->text(), "0");
}

TEST_F(GridViewTest, FooterSumCanBeWrittenByTheOwner) {
    // The owner's formatter gets the table and the column, and its text replaces the numeric sum;
    // it is recomputed when a row is added.
    view_.setFooterSum(sample::Hours, [](const Table& table, int column) {
        return QStringLiteral("%1 rows of column %2").arg(table.rowCount()).arg(column);
    });
    auto* sum = view_.findChild<QLabel*>(QStringLiteral("footerSum"));
    ASSERT_NE(sum, nullptr);
    const QString expected = QStringLiteral(" rows of column %1").arg(sample::Hours);
    EXPECT_EQ(sum->text(), QString::number(table_.rowCount()) + expected);
    model_.appendRow();
    EXPECT_EQ(sum->text(), QString::number(table_.rowCount()) + expected);
}

TEST_F(GridViewTest, FooterLiesBelowTheRows) {
    view_.setFooterSum(sample::Hours);
    auto* footer = view_.findChild<QWidget*>(QStringLiteral("footer"));
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->isVisible());
    EXPECT_GT(footer->height(), 0);
    // The footer starts at or below the viewport's bottom edge, so it never covers rows.
    EXPECT_GE(footer->geometry().top(), view_.viewport()->geometry().bottom());
}

} // namespace
