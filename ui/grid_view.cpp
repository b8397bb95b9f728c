/*
 * Shows a GridModel through a case-insensitive sort proxy that sorts on GridModel::SortRole, so
 * view rows are proxy rows and table rows are reached through proxy_'s mapping. Horizontal header
 * signals keep the view's own state: each column's sort direction in ascending_, the width a
 * section had before shrinking to 0 in hiddenWidths_, and the footer's place. applyLayout and
 * saveLayout translate that header state to and from ColumnLayout records. The optional footer
 * sits in a bottom viewport margin reserved by updateGeometries, is aligned under its column by
 * placeFooter and recomputed by updateFooterSum on source model changes.
 */
#include "ui/grid_view.h"

#include "ui/grid/grid_layout.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

#include <algorithm>
#include <numeric>

namespace {

// Check boxes centred in their cells like the texts; the style alone puts them at the left.
class CentredCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the item with its check indicator removed, so the style paints background, selection
    // and focus without a left-aligned box. It then draws the indicator alone in the centred
    // rectangle from checkRect. Cells without a check state are painted normally.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QVariant state = index.data(Qt::CheckStateRole);
        if (!state.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        QStyle* style = cell.widget != nullptr ? cell.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

        QStyleOptionViewItem check = option;
        check.rect = checkRect(option);
        check.state &= ~QStyle::State_HasFocus;
        check.state |=
            state.value<Qt::CheckState>() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, cell.widget);
    }

    // Takes over clicks and keys only for enabled, checkable cells that have a check state,
    // because the base class would test the style's left-hand indicator position instead of the
    // centred one.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (!index.data(Qt::CheckStateRole).isValid() ||
            !(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled)) {
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
        // A release toggles only for the left button inside the indicator. Presses and
        // double-clicks inside it are consumed, so a double-click on the box opens no editor. Of
        // the keys, only Space toggles.
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton ||
                !checkRect(option).contains(mouse->position().toPoint())) {
                return false;
            }
        } else if (event->type() == QEvent::MouseButtonPress ||
                   event->type() == QEvent::MouseButtonDblClick) {
            return checkRect(option).contains(
                static_cast<QMouseEvent*>(event)->position().toPoint());
        } else if (event->type() != QEvent::KeyPress ||
                   static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space) {
            return false;
        }
        const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
        // Any state other than Checked, partly checked included, becomes Checked.
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    static QRect checkRect(const QStyleOptionViewItem& option) {
        const QStyle* style =
            option.widget != nullptr ? option.widget->style() : QApplication::style();
        const int width = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
        const int height = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
        // Takes the indicator's size from the style's metrics and centres it in the cell: a 13 by
        // 13 box in a 100 by 20 cell lands at x 43, y 3 from the cell's corner.
        return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(width, height),
                                   option.rect);
    }
};

} // namespace

GridView::GridView(QWidget* parent)
    : QTableView(parent), proxy_(new QSortFilterProxyModel(this)), columnsMenu_(new QMenu(this)) {
    proxy_->setSortRole(GridModel::SortRole);
    proxy_->setSortCaseSensitivity(Qt::CaseInsensitive);
    columnsMenu_->setObjectName(QStringLiteral("columnsMenu"));

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    setShowGrid(true);
    setWordWrap(false);
    setItemDelegate(new CentredCheckDelegate(this));
    horizontalHeader()->setVisible(true);
    verticalHeader()->setVisible(true);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Unsorted until the user or a layout picks a column: the table's own order shows first.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts by the current indicator section, whose default is 0, so the
    // indicator is set to -1 first to keep the table's order.
    setSortingEnabled(true);

    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &GridView::showColumnsMenu);
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &GridView::rememberSortOrder);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int oldSize, int newSize) {
                // Hiding a column resizes it to 0; its width is what a saved layout keeps.
                if (newSize == 0 && oldSize > 0) {
                    hiddenWidths_.insert(column, oldSize);
                }
                placeFooter();
            });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &GridView::placeFooter);
}

void GridView::setGridModel(GridModel* model) {
    if (model_ != nullptr) {
        // Drops the old model's connections to this view, so its changes stop refreshing the
        // footer.
        disconnect(model_, nullptr, this, nullptr);
    }
    model_ = model;
    proxy_->setSourceModel(model);
    setModel(proxy_);
    // Sort directions and remembered widths belong to the new model's columns; every column starts
    // ascending.
    ascending_.assign(static_cast<size_t>(model->columnCount()), true);
    hiddenWidths_.clear();
    // The footer follows the source model: added or removed rows, edited cells and resets all
    // recompute the sum.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(model, signal, this, &GridView::updateFooterSum);
    }
    connect(model, &QAbstractItemModel::dataChanged, this, &GridView::updateFooterSum);
    connect(model, &QAbstractItemModel::modelReset, this, &GridView::updateFooterSum);
    updateFooterSum();
}

int GridView::currentTableRow() const {
    const QModelIndex current = currentIndex();
    // Maps the proxy row back to the table row, which differs once the view is sorted.
    return current.isValid() ? proxy_->mapToSource(current).row() : -1;
}

void GridView::selectTableRow(int row) {
    // The row is selected through the first visible column. When all columns are hidden, there is
    // no model, or the row is out of range, nothing happens.
    const int column = firstVisibleColumn();
    if (model_ == nullptr || column < 0 || row < 0 || row >= model_->rowCount()) {
        return;
    }
    const QModelIndex index = proxy_->mapFromSource(model_->index(row, column));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
}

int GridView::firstVisibleColumn() const {
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column)) {
            return column;
        }
    }
    return -1;
}

void GridView::applyLayout(const QString& path, const QString& layoutName) {
    if (!QFileInfo::exists(path) || model_ == nullptr) {
        return;
    }
    QHeaderView* header = horizontalHeader();
    const int count = header->count();
    std::vector<int> widths(static_cast<size_t>(count));
    // Passes each column's width as it would come back. A hidden column reads 0, so its remembered
    // width is passed instead when there is one.
    for (int column = 0; column < count; ++column) {
        widths[static_cast<size_t>(column)] = header->isSectionHidden(column)
                                                  ? hiddenWidths_.value(column, columnWidth(column))
                                                  : columnWidth(column);
    }
    const std::vector<ColumnLayout> layout = readGridLayout(path, layoutName, widths);

    int sortColumn = -1;
    for (int column = 0; column < count; ++column) {
        const ColumnLayout& stored = layout[static_cast<size_t>(column)];
        ascending_[static_cast<size_t>(column)] = stored.ascending;
        // The first column the layout marks as sorted wins; later marks are ignored.
        if (stored.sorted && sortColumn < 0) {
            sortColumn = column;
        }
        // The width is set while shown, so that showing the column later brings it back.
        setColumnHidden(column, false);
        setColumnWidth(column, std::max(stored.width, 0));
        setColumnHidden(column, !stored.visible);
    }

    // Stored positions may repeat or fall outside the table: order by them, ties by column.
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&layout](int a, int b) {
        return layout[static_cast<size_t>(a)].position < layout[static_cast<size_t>(b)].position;
    });
    // Each step puts the next column in order into slot visual. Earlier slots are already final,
    // so a move only shifts later ones. For example, positions 2, 0, 1 give order 1, 2, 0, so
    // column 1 is placed first.
    for (int visual = 0; visual < count; ++visual) {
        header->moveSection(header->visualIndex(order[static_cast<size_t>(visual)]), visual);
    }

    // This sort fires sortIndicatorChanged, which writes the same direction back into ascending_.
    // A column of -1 brings back the table's own row order.
    if (sortColumn >= 0) {
        const bool ascending = ascending_[static_cast<size_t>(sortColumn)];
        sortByColumn(sortColumn, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    } else {
        sortByColumn(-1, Qt::AscendingOrder);
    }
}

void GridView::saveLayout(const QString& path, const QString& layoutName) const {
    const QHeaderView* header = horizontalHeader();
    // The section is -1 when unsorted, so no column is then stored as sorted.
    const int sortColumn = header->sortIndicatorSection();
    std::vector<ColumnLayout> layout(static_cast<size_t>(header->count()));
    for (int column = 0; column < header->count(); ++column) {
        ColumnLayout& stored = layout[static_cast<size_t>(column)];
        stored.ascending = ascending_[static_cast<size_t>(column)];
        stored.visible = !header->isSectionHidden(column);
        stored.sorted = column == sortColumn;
        stored.position = header->visualIndex(column);
        // A hidden column with no width remembered since setGridModel is stored at the header's
        // default size.
        stored.width = stored.visible ? columnWidth(column)
                                      : hiddenWidths_.value(column, header->defaultSectionSize());
    }
    writeGridLayout(path, layoutName, layout);
}

void GridView::rememberSortOrder(int column, Qt::SortOrder order) {
    // The section is -1 when the sort is cleared, and ascending_ is empty before a model is set.
    if (column >= 0 && column < static_cast<int>(ascending_.size())) {
        ascending_[static_cast<size_t>(column)] = order == Qt::AscendingOrder;
    }
}

void GridView::showColumnsMenu(const QPoint& position) {
    if (model_ == nullptr) {
        return;
    }
    // Rebuilds the menu on each request, in shown column order, with the model's header texts.
    columnsMenu_->clear();
    const QHeaderView* header = horizontalHeader();
    const int shown = header->count() - header->hiddenSectionCount();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        QAction* action =
            columnsMenu_->addAction(model()->headerData(column, Qt::Horizontal).toString());
        action->setCheckable(true);
        action->setChecked(!header->isSectionHidden(column));
        // The last shown column stays: a grid without columns has no header to bring them back.
        action->setEnabled(header->isSectionHidden(column) || shown > 1);
        // The lambda captures the logical column, so it hides the right one whatever its position.
        connect(action, &QAction::toggled, this,
                [this, column](bool checked) { setColumnHidden(column, !checked); });
    }
    columnsMenu_->popup(header->viewport()->mapToGlobal(position));
}

void GridView::setFooterSum(int column, FooterSum sum) {
    // Makes the footer and its label on the first call only; later calls just move the sum to
    // another column or change how it is written.
    if (footer_ == nullptr) {
        footer_ = new QWidget(this);
        footer_->setObjectName(QStringLiteral("footer"));
        footerSum_ = new QLabel(footer_);
        footerSum_->setObjectName(QStringLiteral("footerSum"));
        footerSum_->setAlignment(Qt::AlignCenter);
        footer_->show();
    }
    footerColumn_ = column;
    footerSumText_ = std::move(sum);
    updateFooterSum();
    updateGeometries();
}

void GridView::updateFooterSum() {
    if (footerSum_ == nullptr || model_ == nullptr) {
        return;
    }
    const Table& table = model_->table();
    if (footerSumText_) {
        footerSum_->setText(footerSumText_(table, footerColumn_));
        return;
    }
    // Without a FooterSum, each cell is trimmed and read as a number in the C locale, and cells
    // that do not read as one are skipped. Fifteen significant digits hide binary rounding, so 0.1
    // + 0.2 shows as 0.3.
    double sum = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        bool ok = false;
        const double value = table.cellView(footerColumn_, row).trimmed().toDouble(&ok);
        if (ok) {
            sum += value;
        }
    }
    footerSum_->setText(QString::number(sum, 'g', 15));
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    if (footer_ == nullptr) {
        return;
    }
    const QMargins margins = viewportMargins();
    // The footer is one text line high plus 6 pixels. The margin is set only when it differs, so
    // ordinary geometry updates leave it alone.
    const int height = footer_->fontMetrics().height() + 6;
    if (margins.bottom() != height) {
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
    }
    placeFooter();
}

void GridView::scrollContentsBy(int dx, int dy) {
    // Horizontal scrolling moves the columns, so the label is moved with them.
    QTableView::scrollContentsBy(dx, dy);
    placeFooter();
}

void GridView::placeFooter() {
    if (footer_ == nullptr) {
        return;
    }
    const QRect area = viewport()->geometry();
    footer_->setGeometry(area.left(), area.bottom() + 1, area.width(), viewportMargins().bottom());
    // The label hides with its column and otherwise spans that column's shown width at its
    // scrolled position.
    footerSum_->setVisible(!isColumnHidden(footerColumn_));
    footerSum_->setGeometry(columnViewportPosition(footerColumn_), 0, columnWidth(footerColumn_),
                            footer_->height());
}
