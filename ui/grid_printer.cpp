/*
 * Prints a grid view page by page onto a QPrinter, reading rows through the view's model so they
 * come in the shown, sorted order. printColumns turns the header's visible sections into page
 * columns. PagePainter begins painting in its constructor, throwing InOutError when it cannot, and
 * converts the settings' heights to device pixels. print then draws the title, header rows, cells
 * and page numbers, moving a shared y_ cursor down the page and counting pages in page_. The
 * painter is ended only at the end of print, so constructor and print must run in that order, as
 * printGrid does.
 */
#include "ui/grid_printer.h"

#include "platform/error.h"
#include "ui/grid_view.h"

#include <QHeaderView>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace {

// One printed column: which model column its cells come from and where they land across the page.
struct PrintColumn {
    int column; // in the view's model
    // A check-box column prints an X for a checked cell and nothing otherwise.
    bool checkBox;
    double left; // on the page, in device pixels
    double width;
};

// The visible columns in their shown order, scaled from screen to page and narrowed to fit.
std::vector<PrintColumn> printColumns(const GridView& view, double pageWidth, double resolution) {
    const QHeaderView* header = view.horizontalHeader();
    // Converts screen pixels to printer pixels: 600 dpi over 96 dpi gives 6.25, so a 100-pixel
    // column becomes 625 device pixels. The max keeps a zero DPI from dividing by zero.
    const double screenToPage = resolution / std::max(view.logicalDpiX(), 1);
    std::vector<PrintColumn> columns;
    double total = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column)) {
            continue;
        }
        const bool checkBox = view.gridModel()->table().column(column).kind == ColumnKind::CheckBox;
        const double width = view.columnWidth(column) * screenToPage;
        columns.push_back({column, checkBox, total, width});
        total += width;
    }
    // Every column is scaled by the same factor, so their proportions stay: 6000 pixels of columns
    // on a 4800-pixel page are each multiplied by 0.8.
    if (total > pageWidth) {
        const double scale = pageWidth / total;
        for (PrintColumn& column : columns) {
            column.left *= scale;
            column.width *= scale;
        }
    }
    return columns;
}

class PagePainter {
public:
    PagePainter(const GridView& view, QPrinter& printer, const GridPrintSettings& settings)
        : view_(view), printer_(printer) {
        if (!painter_.begin(&printer)) {
            const QString target = printer.outputFileName().isEmpty() ? printer.printerName()
                                                                      : printer.outputFileName();
            throw InOutError(QStringLiteral("Cannot print to %1").arg(target).toStdString());
        }
        const double resolution = printer.resolution();
        const QRectF page = printer.pageRect(QPrinter::DevicePixel);
        pageWidth_ = page.width();
        pageHeight_ = page.height();
        // Converts tenths of a millimetre to device pixels; 254 tenths make an inch, so the
        // default row height of 86 at 600 dpi is about 203 pixels.
        headerHeight_ = settings.headerHeight * resolution / 254.0;
        rowHeight_ = settings.rowHeight * resolution / 254.0;
        padding_ = resolution / 25.4; // 1 mm
        columns_ = printColumns(view, pageWidth_, resolution);
        cellFont_ = view.font();
        cellFont_.setPointSizeF(9);
        boldFont_ = cellFont_;
        boldFont_.setBold(true);
    }

    void print(const QString& title) {
        startPage();
        painter_.setFont(boldFont_);
        drawText(QRectF(0, 0, pageWidth_, rowHeight_), title, Qt::AlignLeft | Qt::AlignVCenter);
        y_ = rowHeight_;
        drawHeaderRow();

        const QAbstractItemModel* model = view_.model();
        painter_.setFont(cellFont_);
        for (int row = 0; row < model->rowCount(); ++row) {
            // A row that would reach the page-number line starts a new page. The page number is
            // drawn before newPage, and the cell font is set again because drawHeaderRow leaves
            // the bold one.
            if (y_ + rowHeight_ > bodyBottom()) {
                finishPage();
                printer_.newPage();
                startPage();
                drawHeaderRow();
                painter_.setFont(cellFont_);
            }
            for (const PrintColumn& column : columns_) {
                const QModelIndex cell = model->index(row, column.column);
                const QString text = column.checkBox
                                         ? (cell.data(Qt::CheckStateRole).toInt() == Qt::Checked
                                                ? QStringLiteral("X")
                                                : QString())
                                         : cell.data(Qt::DisplayRole).toString();
                drawText(QRectF(column.left, y_, column.width, rowHeight_), text, Qt::AlignCenter);
            }
            y_ += rowHeight_;
            drawLine(y_);
        }
        finishPage();
        painter_.end();
    }

private:
    // The last line of each page holds its number.
    double bodyBottom() const { return pageHeight_ - rowHeight_; }

    void startPage() {
        ++page_;
        y_ = 0;
    }

    void finishPage() {
        painter_.setFont(cellFont_);
        drawText(QRectF(0, pageHeight_ - rowHeight_, pageWidth_, rowHeight_),
                 QString::number(page_), Qt::AlignCenter);
    }

    void drawHeaderRow() {
        painter_.setFont(boldFont_);
        drawLine(y_);
        const QAbstractItemModel* model = view_.model();
        for (const PrintColumn& column : columns_) {
            drawText(QRectF(column.left, y_, column.width, headerHeight_),
                     model->headerData(column.column, Qt::Horizontal).toString(), Qt::AlignCenter);
        }
        y_ += headerHeight_;
        drawLine(y_);
    }

    void drawLine(double y) { painter_.drawLine(QPointF(0, y), QPointF(tableWidth(), y)); }

    double tableWidth() const {
        return columns_.empty() ? 0 : columns_.back().left + columns_.back().width;
    }

    void drawText(const QRectF& box, const QString& text, Qt::Alignment alignment) {
        // Padding applies only to boxes wider than 4 mm, so narrow columns keep their whole width
        // for text; elision then cuts whatever the single line cannot hold.
        const double padding = box.width() > 4 * padding_ ? padding_ : 0;
        const QRectF inner = box.adjusted(padding, 0, -padding, 0);
        const QString shown = painter_.fontMetrics().elidedText(text, Qt::ElideRight,
                                                                static_cast<int>(inner.width()));
        painter_.drawText(inner, static_cast<int>(alignment | Qt::TextSingleLine), shown);
    }

    const GridView& view_;
    QPrinter& printer_;
    QPainter painter_;
    QFont cellFont_;
    QFont boldFont_;
    std::vector<PrintColumn> columns_;
    double pageWidth_ = 0;
    double pageHeight_ = 0;
    double headerHeight_ = 0;
    double rowHeight_ = 0;
    double padding_ = 0;
    double y_ = 0;
    int page_ = 0;
};

} // namespace

void printGrid(const GridView& view, QPrinter& printer, const QString& title,
               const GridPrintSettings& settings) {
    PagePainter(view, printer, settings).print(title);
}
