/*
 * Exposes a Table to Qt's item views as a flat table model. Structural changes go through
 * appendRow and removeTableRow, which wrap the Table call in the begin/end notifications views
 * rely on. reload resets the whole model after the table was changed directly. Every cell edit,
 * from setData or from code through setCellText or setCellChecked, ends in cellChanged's
 * dataChanged signal; only setData also emits cellEdited. Per-column options decide editability
 * and the sort value, and header texts may be overridden per section, falling back to the column's
 * own header.
 */
#include "ui/grid_model.h"

#include <cassert>
#include <utility>

GridModel::GridModel(Table& table, std::vector<GridColumnOptions> options, QObject* parent)
    : QAbstractTableModel(parent), table_(table), options_(std::move(options)) {
    // There must be one options entry per table column, because columnOptions is indexed by the
    // same column number.
    assert(static_cast<int>(options_.size()) == table_.columnCount());
}

void GridModel::reload() {
    // The reset carries no change of its own: views drop everything they cached and query the
    // table again.
    beginResetModel();
    endResetModel();
}

int GridModel::appendRow() {
    const int row = table_.rowCount();
    // begin is called before the Table grows, so views are notified while the old row count still
    // holds.
    beginInsertRows({}, row, row);
    table_.addRow();
    endInsertRows();
    return row;
}

void GridModel::removeTableRow(int row) {
    // As with insertion, views hear of the removal while the row still exists.
    beginRemoveRows({}, row, row);
    table_.removeRow(row);
    endRemoveRows();
}

void GridModel::setCellText(int column, int row, const QString& text) {
    table_.setCell(column, row, text);
    cellChanged(column, row);
}

void GridModel::setCellChecked(int column, int row, bool checked) {
    table_.setChecked(column, row, checked);
    cellChanged(column, row);
}

void GridModel::cellChanged(int column, int row) {
    // index takes (row, column), the reverse of the Table's (column, row) order.
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would be a cell, and cells have no children, so only the root reports rows.
    return parent.isValid() ? 0 : table_.rowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.columnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const int column = index.column();
    const int row = index.row();
    const ColumnKind kind = table_.column(column).kind;
    switch (role) {
    case Qt::DisplayRole:
        // A check-box cell shows only its check state and no text.
        if (kind == ColumnKind::CheckBox) {
            return {};
        }
        // A long text shows only its first line: "note\r\nmore" displays as "note", while the edit
        // role still returns the full text.
        if (kind == ColumnKind::LongText) {
            const QStringView text = table_.cellView(column, row);
            qsizetype end = 0;
            while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') {
                ++end;
            }
            return text.left(end).toString();
        }
        return table_.cell(column, row);
    case Qt::EditRole:
        return kind == ColumnKind::CheckBox ? QVariant() : QVariant(table_.cell(column, row));
    case Qt::CheckStateRole:
        if (kind != ColumnKind::CheckBox) {
            return {};
        }
        return table_.checked(column, row) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    // The value a sort compares, typed by the column's sort option.
    case SortRole:
        switch (columnOptions(column).sort) {
        case SortType::Boolean:
            return table_.checked(column, row);
        case SortType::Numeric:
            // The trimmed text is parsed as a number; text that does not parse gives 0 and sorts
            // among the zeros.
            return table_.cellView(column, row).trimmed().toDouble();
        case SortType::Alphabetic:
            // Case-folded so that alphabetic sorting ignores letter case.
            return table_.cell(column, row).toCaseFolded();
        }
        return {};
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only columns whose options make them editable accept changes, because flags gives only those
    // ItemIsEditable or ItemIsUserCheckable.
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) {
        return false;
    }
    const int column = index.column();
    const int row = index.row();
    // A check-box cell accepts only the check-state role and other cells only the edit role; a
    // mismatched role changes nothing.
    if (table_.column(column).kind == ColumnKind::CheckBox) {
        if (role != Qt::CheckStateRole) {
            return false;
        }
        // Only Qt::Checked sets the cell; a partially checked state reads as unchecked.
        table_.setChecked(column, row, value.toInt() == Qt::Checked);
    } else {
        if (role != Qt::EditRole) {
            return false;
        }
        table_.setCell(column, row, value.toString());
    }
    cellChanged(column, row);
    // cellEdited is emitted only here, after dataChanged, so listeners can tell edits made through
    // the view apart from setCellText and setCellChecked.
    emit cellEdited(column, row);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (columnOptions(index.column()).editable) {
        // An editable check-box column is toggled rather than edited as text.
        result |= table_.column(index.column()).kind == ColumnKind::CheckBox
                      ? Qt::ItemIsUserCheckable
                      : Qt::ItemIsEditable;
    }
    return result;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // Row headers keep the base class's default.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section < 0 || section >= table_.columnCount()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const auto it = headers_.constFind(section);
        // An override stored by setHeaderData takes precedence over the column's own header.
        return it != headers_.constEnd() ? *it : table_.column(section).header;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}

bool GridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                              int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= table_.columnCount() ||
        (role != Qt::EditRole && role != Qt::DisplayRole)) {
        return false;
    }
    // Overrides live only in the model; the Table's columns keep their headers.
    headers_.insert(section, value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}
