/*
 * Tests printGrid by printing a GridView over a GridModel into a PDF and reading its text back
 * with the external pdftotext tool. The fixture links view to model and points a high-resolution
 * printer at a PDF file in a temporary directory. print() prints with a fixed title and returns
 * the extracted text. The tests check that the title, headers and rows appear in the view's order,
 * that hidden and moved columns are respected, and that long tables page with a repeated header
 * and a page number. They also check that wide columns fit the page and that unwritable output
 * throws.
 */
#include "platform/error.h"
#include "tests/ui/sample_grid.h"
#include "ui/grid_printer.h"
#include "ui/grid_view.h"

#include <QHeaderView>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The text of a PDF, pages separated by form feeds, as pdftotext lays it out.
QString pdfText(const QString& path) {
    // -layout keeps each table row on one text line, and "-" sends the text to standard output.
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Waits up to 60 seconds. A failed start, a crash or a non-zero exit adds a non-fatal failure
    // and returns empty text, so the caller's checks fail as well instead of passing by accident.
    if (!process.waitForStarted() || !process.waitForFinished(60000) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (package poppler-utils) did not run: "
                      << process.errorString().toStdString()
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

class GridPrinterTest : public testing::Test {
protected:
    // Members build in declaration order: dir_ before pdfPath() is used, and printer_ last. The
    // constructor body runs after printer_ exists, so setting its output file here is valid.
    GridPrinterTest() : table_(sample::table()), model_(table_, sample::options()) {
        view_.setGridModel(&model_);
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(pdfPath());
    }

    QString pdfPath() const { return dir_.filePath(QStringLiteral("grid.pdf")); }

    QString print() {
        // The title is printed at the top of the first page only.
        printGrid(view_, printer_, QStringLiteral("/home/user/default.tly"));
        return pdfText(pdfPath());
    }

    QTemporaryDir dir_;
    Table table_;
    GridModel model_;
    GridView view_;
    QPrinter printer_{QPrinter::HighResolution};
};

TEST_F(GridPrinterTest, PrintsTitleHeadersAndRowsInTheViewsOrder) {
    sample::addRows(table_, {{"alpha", "10", true, "opening\r\nsecond"},
                             {"bravo", "9", false, "note"},
                             {"charlie", "100", true, ""}});
    model_.reload();
    // The printout uses the model's header override "Finished" rather than the table's header for
    // Done.
    model_.setHeaderData(sample::Done, Qt::Horizontal, QStringLiteral("Finished"));
    // Sorting happens in the view, not in the table, so the printed order proves the printer
    // follows the view's row order.
    view_.sortByColumn(sample::Hours, Qt::DescendingOrder);

    const QString text = print();
    for (const char* expected : {"/home/user/default.tly", "Name", "Hours", "Work", "Finished",
                                 "Note", "alpha", "bravo", "charlie", "opening", "100"}) {
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n"
                                                            << text.toStdString();
    }
    // Only the first line of a multi-line note is printed, so "second" must not appear.
    EXPECT_FALSE(text.contains(QStringLiteral("second"))) << text.toStdString();
    // Sorted by hours, descending: charlie (100), alpha (10), bravo (9).
    EXPECT_LT(text.indexOf(QStringLiteral("charlie")), text.indexOf(QStringLiteral("alpha")));
    EXPECT_LT(text.indexOf(QStringLiteral("alpha")), text.indexOf(QStringLiteral("bravo")));
    // A row per line: each name's line holds its own hours and check marks.
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto lineOf = [&lines](const QString& name) {
        for (const QString& line : lines) {
            if (line.contains(name)) {
                // simplified() folds the runs of spaces pdftotext puts between columns into single
                // spaces.
                return line.simplified();
            }
        }
        return QString();
    };
    // A ticked box prints as X; unticked boxes and empty notes print nothing. charlie shows one X,
    // for Work, and bravo shows none.
    EXPECT_EQ(lineOf(QStringLiteral("charlie")), "charlie 100 X");
    EXPECT_EQ(lineOf(QStringLiteral("bravo")), "bravo 9 note");
    // pdftotext ends each page with a form feed, so exactly one means a single page.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 1) << "one page";
}

TEST_F(GridPrinterTest, HiddenColumnsAreLeftOutAndMovedOnesPrintInPlace) {
    sample::addRows(table_, {{"alpha", "12345", true, "remark"}});
    model_.reload();
    view_.setColumnHidden(sample::Hours, true);
    // Moves Note's visual position to the front while its logical index stays the same; "remark"
    // must then print before "alpha".
    view_.horizontalHeader()->moveSection(view_.horizontalHeader()->visualIndex(sample::Note), 0);

    const QString text = print();
    EXPECT_FALSE(text.contains(QStringLiteral("Hours"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("12345"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Name"))) << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("remark")), text.indexOf(QStringLiteral("alpha")));
}

TEST_F(GridPrinterTest, LongTableTakesMorePagesEachWithTheHeaderRowAndNumber) {
    for (int row = 0; row < 120; ++row) {
        // Zero-padding to three digits gives names entry000 to entry119 of equal length, so none
        // is contained in another and the counts below stay exact.
        sample::addRows(table_, {{QStringLiteral("entry%1").arg(row, 3, 10, QLatin1Char('0')),
                                  QString::number(row), false, ""}});
    }
    model_.reload();

    const QString text = print();
    // Gives one string per page; every page must repeat the header row and end with its 1-based
    // page number.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2) << text.toStdString();
    for (int page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Hours")));
        EXPECT_TRUE(pages[page].trimmed().endsWith(QString::number(page + 1)))
            << pages[page].right(80).toStdString();
    }
    EXPECT_TRUE(pages.first().contains(QStringLiteral("/home/user/default.tly")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("/home/user/default.tly")));
    // Every row printed once, none lost at a page break.
    for (int row = 0; row < 120; ++row) {
        const QString name = QStringLiteral("entry%1").arg(row, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(text.count(name), 1) << name.toStdString();
    }
}

// Columns wider than the page are narrowed, and long texts cut short, so nothing overlaps.
TEST_F(GridPrinterTest, WideColumnsFitThePage) {
    // A 200-letter name with every column set 2000 pixels wide, far wider than the page.
    sample::addRows(table_, {{QString(200, QLatin1Char('w')), "7", false, "tail"}});
    model_.reload();
    for (int column = 0; column < model_.columnCount(); ++column) {
        view_.setColumnWidth(column, 2000);
    }

    const QString text = print();
    EXPECT_TRUE(text.contains(QStringLiteral("tail"))) << text.toStdString();
    // The full name must be cut short, but a prefix must remain, and the last column's "tail" must
    // still reach the page.
    EXPECT_FALSE(text.contains(QString(200, QLatin1Char('w')))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("www"))) << text.toStdString();
}

TEST_F(GridPrinterTest, UnwritableOutputThrows) {
    // The folder does not exist, so writing the PDF must fail with InOutError.
    printer_.setOutputFileName(dir_.filePath(QStringLiteral("missing-folder/grid.pdf")));
    EXPECT_THROW(printGrid(view_, printer_, QStringLiteral("title")), InOutError);
}

} // namespace
