#pragma once

#include "ui/grid_model.h"

#include <QHash>
#include <QTableView>

#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QSortFilterProxyModel;

// The table view of every grid of the program: header row, row indicator, grid lines, whole-row
// single selection, sorting by clicking a header, and a context menu on the header that hides and
// shows columns. Sorting is the view's alone: the Table keeps its own row order, and rows are
// addressed by their table index.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    // Shows the model through a sort proxy; the view does not own the model.
    void setGridModel(GridModel* model);
    GridModel* gridModel() const { return model_; }

    // The table row of the current row, -1 when there is none.
    int currentTableRow() const;
    // Makes a table row current and selected, scrolled into view.
    void selectTableRow(int row);

    // Applies the layout stored under layoutName: column order, widths, visibility and sort.
    // Does nothing when the file is missing.
    void applyLayout(const QString& path, const QString& layoutName);
    // Stores the current column order, widths, visibility and sort. Throws InOutError.
    void saveLayout(const QString& path, const QString& layoutName) const;

    // Writes a column's sum from its cells, for cells that are not plain numbers.
    using FooterSum = std::function<QString(const Table& table, int column)>;
    // Shows, under the column, the sum of its cells, kept current as the table changes. Without
    // `sum` the cells are read as numbers (a cell that is not a number counts as 0).
    void setFooterSum(int column, FooterSum sum = {});

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void showColumnsMenu(const QPoint& position);
    void rememberSortOrder(int column, Qt::SortOrder order);
    void updateFooterSum();
    void placeFooter();
    int firstVisibleColumn() const;

    GridModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_;
    QMenu* columnsMenu_;
    // Each column's own sort direction, kept when the view sorts by another column.
    std::vector<bool> ascending_;
    // The width a hidden column had before it was hidden, by column.
    QHash<int, int> hiddenWidths_;
    QWidget* footer_ = nullptr;
    QLabel* footerSum_ = nullptr;
    int footerColumn_ = -1;
    FooterSum footerSumText_;
};
