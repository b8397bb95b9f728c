#pragma once

#include "ui/grid/table.h"

#include <QAbstractTableModel>
#include <QHash>

#include <vector>

// What a column's sort key is: the text (ignoring letter case), the check state, or the number
// the text reads as.
enum class SortType { Alphabetic, Boolean, Numeric };

struct GridColumnOptions {
    bool editable = false;
    SortType sort = SortType::Alphabetic;
};

// The item model of a grid over a Table it does not own. Every cell and header is centred;
// check-box columns show a check box and no text; long-text cells show their first line.
// Headers are the table's column headers unless set through setHeaderData (translations).
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The role whose data is the cell's sort key, as the column's SortType says.
    static constexpr int SortRole = Qt::UserRole + 1;

    // One option per table column.
    GridModel(Table& table, std::vector<GridColumnOptions> options, QObject* parent = nullptr);

    Table& table() { return table_; }
    const Table& table() const { return table_; }
    const GridColumnOptions& columnOptions(int column) const {
        return options_[static_cast<size_t>(column)];
    }
    // The number of columns the model was made for: a table whose columns came or went needs a
    // new model, since a reset keeps the options.
    int optionColumns() const { return static_cast<int>(options_.size()); }

    // The table was changed wholesale (cleared, loaded).
    void reload();
    // Appends a row of default cells to the table and returns its index.
    int appendRow();
    void removeTableRow(int row);
    // Changes made by the program: shown, but not reported as cellEdited.
    void setCellText(int column, int row, const QString& text);
    void setCellChecked(int column, int row, bool checked);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

signals:
    // The user changed a cell through the view.
    void cellEdited(int column, int row);

private:
    void cellChanged(int column, int row);

    Table& table_;
    std::vector<GridColumnOptions> options_;
    QHash<int, QString> headers_; // overridden headers by column
};
