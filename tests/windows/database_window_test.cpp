/*
 * Tests the database window against a log of three plain records that SetUp writes to default.tly
 * and also loads into the core's main table. Each test opens the window with prepare() or with the
 * main window's database button. It then acts through actions, commands or the grid's model, and
 * checks the view's rows, the changed flag, the file read back through scrambledLoad, the settings
 * file and the recorded prompts. Queued answers reply to the window's questions in the order they
 * are asked. Where the button's click only returns once the window closes, a zero-delay timer
 * owned by scope acts from inside the window's loop.
 */
#include "tests/windows/window_fixture.h"

#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/scrambler.h"
#include "tests/support/file_bytes.h"
#include "ui/grid/grid_text_file.h"
#include "ui/grid_view.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

namespace {

// Three starts one day apart at the same hour; SetUp builds one record from each, and tests
// compare row starts against this list to tell which records remain and in what order.
const std::vector<std::string> kAllStarts = {"2026-02-26 08:00:00", "2026-02-27 08:00:00",
                                             "2026-02-28 08:00:00"};

// The program with three records in "default.tly", stored plain as an older file may be.
class DatabaseWindowTest : public WindowFixture {
protected:
    // Builds the program with create() first, then fills its main table and writes the same rows
    // to the log file, so the window, the main table and the file all begin with three equal
    // records.
    void SetUp() override {
        WindowFixture::SetUp();
        create();
        Table& log = core->records();
        for (const std::string& start : kAllStarts) {
            const int r = log.addRow();
            log.setCell(FieldStart, r, QString::fromStdString(start));
            // The end swaps the 08: hour for 16:, so each record spans eight hours and agrees with
            // the 08:00:00 total; the date part holds no colon and is left alone.
            log.setCell(FieldEnd, r, QString::fromStdString(start).replace("08:", "16:"));
            log.setCell(FieldTotalTime, r, "08:00:00");
            log.setCell(FieldUsername, r, "alice");
            // The comment carries the row index, so row 1 reads review 1 and row 2 review 2, which
            // the opening and printing tests look for.
            log.setCell(FieldComment, r, QStringLiteral("review %1").arg(r));
            log.setChecked(FieldWork, r, true);
        }
        // The log is marked as not scrambled in the settings and then written as plain grid text,
        // so the file and its setting agree before any save turns them to scrambled.
        core->settings().setDbCrypt(logPath(), false);
        support::writeFileBytes(logPath(), gridText(log));
    }

    QString logPath() const { return path("default.tly"); }
    Tdbfrm& window() const { return *windows.dbfrm; }
    // The grid is found by its object name, and shown() is the model it displays, whose rows
    // follow the view's order; the underlying rows are read through gridModel()->table() instead.
    GridView& grid() const { return *window().findChild<GridView*>("datagrid"); }
    QAbstractItemModel& shown() const { return *grid().model(); }

    // The records of a log file as the program reads them, apart from every window.
    std::vector<std::string> startsOnDisk(const QString& file) const {
        // A fresh table with the record columns is loaded through the database's scrambledLoad,
        // the reader the program uses, so the check sees only the file and no window state.
        Table rows(logRecordColumns());
        core->database().scrambledLoad(rows, file);
        return startsOf(rows);
    }
    static std::vector<std::string> startsOf(const Table& table) {
        std::vector<std::string> starts;
        for (int r = 0; r < table.rowCount(); ++r) {
            starts.push_back(table.cell(FieldStart, r).toStdString());
        }
        return starts;
    }
    static bool scrambledOnDisk(const QString& file) {
        // Only the first two bytes are read; the file counts as scrambled when scrambling them
        // gives the two-byte marker compared here.
        QByteArray start = support::readFileBytes(file).left(2);
        scramble(start);
        return start == QByteArrayLiteral("\xFF\xFE");
    }
    QStringList settingsLines() const {
        return QString::fromUtf8(support::readFileBytes(path("tallyhour.ini")))
            .split('\n', Qt::SkipEmptyParts);
    }

    // Ends timers scheduled by a test with the test.
    QObject scope;
};

// With the log removed the button must neither open the window nor ask, tell or report anything;
// the zero-delay timer only matters if a window loop starts, and then it records a failure and
// hides the window so the click returns.
TEST_F(DatabaseWindowTest, DatabaseButtonWithoutTheFileDoesNothing) {
    ASSERT_TRUE(QFile::remove(logPath()));
    // Should the window show after all, this closes it so that the test ends.
    QTimer::singleShot(0, &scope, [this] {
        if (window().isVisible()) {
            ADD_FAILURE() << "the database window opened without a file";
            window().hide();
        }
    });
    control<QToolButton>("databasebtn")->click();
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_TRUE(prompts.notices.isEmpty());
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
}

// prepare() loads the file into the grid; the title is the full path, nothing counts as changed
// yet, and the shown model has one header per record column in field order.
TEST_F(DatabaseWindowTest, OpeningShowsTheFileUnderItsPath) {
    ASSERT_TRUE(window().prepare());
    EXPECT_EQ(window().windowTitle(), logPath());
    EXPECT_FALSE(window().changed());
    QStringList headers;
    for (int c = 0; c < shown().columnCount(); ++c) {
        headers << shown().headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(headers, QStringList({"Start", "End", "Total Time", "Pauses", "Username", "Comment",
                                    "Work", "Modified", "Auto", "Days", "Break", "Project",
                                    "WorkTime", "Holiday", "Vacation"}));
    ASSERT_EQ(shown().rowCount(), 3);
    EXPECT_EQ(shown().index(1, FieldComment).data().toString(), "review 1");
}

// One edit made through the grid's model: the test name suffix, the column, the value and the role
// it is set with, EditRole for text cells and CheckStateRole for the Work mark.
struct InPlaceCase {
    const char* name;
    int column;
    QVariant value;
    int role;
};

class InPlaceTest : public DatabaseWindowTest, public testing::WithParamInterface<InPlaceCase> {};

TEST_P(InPlaceTest, AnEditInPlaceMarksTheWindowChanged) {
    const InPlaceCase& c = GetParam();
    ASSERT_TRUE(window().prepare());
    // The edit goes through setData on the shown model, the path the view uses, and row 0 is the
    // first record since nothing is sorted.
    ASSERT_TRUE(shown().setData(shown().index(0, c.column), c.value, c.role));
    EXPECT_TRUE(window().changed());
    // The edit stays in the window; the file still reads back with all three records.
    EXPECT_EQ(startsOnDisk(logPath()), kAllStarts);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, InPlaceTest,
    testing::Values(InPlaceCase{"Comment", FieldComment, "typed in place", Qt::EditRole},
                    InPlaceCase{"Project", FieldProject, "apollo", Qt::EditRole},
                    InPlaceCase{"Work", FieldWork, Qt::Unchecked, Qt::CheckStateRole}),
    [](const testing::TestParamInfo<InPlaceCase>& info) { return std::string(info.param.name); });

// Each record column is checked on row 0: Comment and Project alone carry the editable flag, and
// Work alone the checkable one.
TEST_F(DatabaseWindowTest, OnlyCommentWorkAndProjectCanBeChangedInPlace) {
    ASSERT_TRUE(window().prepare());
    for (int c = 0; c < LogFieldCount; ++c) {
        const Qt::ItemFlags flags = shown().flags(shown().index(0, c));
        EXPECT_EQ((flags & Qt::ItemIsEditable) != 0, c == FieldComment || c == FieldProject) << c;
        EXPECT_EQ((flags & Qt::ItemIsUserCheckable) != 0, c == FieldWork) << c;
    }
}

// One grid command: the actions to run, the answers queued for its questions in order, how many
// questions it must ask, the starts and Work marks of the window's rows afterwards, and whether
// the window then counts as changed.
struct CommandCase {
    const char* name;
    std::function<void(Tdbfrm&, GridView&)> command;
    std::deque<bool> answers;
    int questions;
    std::vector<std::string> starts;
    bool changed;
    // The Work marks of the rows afterwards.
    std::vector<bool> work;
};

class CommandTest : public DatabaseWindowTest, public testing::WithParamInterface<CommandCase> {};

// The commands change the window's rows only; the file waits for the save at close.
TEST_P(CommandTest, ChangesTheShownRowsAndTheChangedFlag) {
    const CommandCase& c = GetParam();
    ASSERT_TRUE(window().prepare());
    const QByteArray before = support::readFileBytes(logPath());
    prompts.answers = c.answers;
    c.command(window(), grid());
    EXPECT_EQ(prompts.questions.size(), c.questions);
    for (const QString& question : prompts.questions) {
        EXPECT_EQ(question, "Are you sure ?");
    }
    const Table& rows = grid().gridModel()->table();
    EXPECT_EQ(startsOf(rows), c.starts);
    EXPECT_EQ(shown().rowCount(), static_cast<int>(c.starts.size()));
    std::vector<bool> work;
    for (int r = 0; r < rows.rowCount(); ++r) {
        work.push_back(rows.checked(FieldWork, r));
    }
    EXPECT_EQ(work, c.work);
    EXPECT_EQ(window().changed(), c.changed);
    EXPECT_EQ(support::readFileBytes(logPath()), before);
}

void selectRow(GridView& grid, int row) {
    grid.selectTableRow(row);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandTest,
    testing::Values(CommandCase{"DeleteRowYes",
                                [](Tdbfrm& w, GridView& g) {
                                    // Row 1 is confirmed for deletion, leaving the first and third
                                    // records, both still marked Work.
                                    selectRow(g, 1);
                                    w.findChild<QAction*>("DeleteRow1")->trigger();
                                },
                                {true},
                                1,
                                {"2026-02-26 08:00:00", "2026-02-28 08:00:00"},
                                true,
                                {true, true}},
                    CommandCase{"DeleteRowNo",
                                [](Tdbfrm& w, GridView& g) {
                                    // Answering No to the one question leaves every row in place
                                    // and the window unchanged.
                                    selectRow(g, 1);
                                    w.DeleteRow1Click();
                                },
                                {false},
                                1,
                                kAllStarts,
                                false,
                                {true, true, true}},
                    CommandCase{"DeleteRowWithoutSelection",
                                [](Tdbfrm& w, GridView& g) {
                                    // With the current index cleared, neither the delete nor the
                                    // Work flip has a record to act on: no question is asked, the
                                    // queued answer goes unused and nothing changes.
                                    g.setCurrentIndex({});
                                    w.DeleteRow1Click();
                                    w.ChangeWORKmarkingstate1Click();
                                },
                                {true},
                                0,
                                kAllStarts,
                                false,
                                {true, true, true}},
                    CommandCase{"DeleteAllYes",
                                [](Tdbfrm& w, GridView&) {
                                    w.findChild<QAction*>("DeleteALLrows1")->trigger();
                                },
                                {true},
                                1,
                                {},
                                true,
                                {}},
                    CommandCase{"FlipWorkOnce",
                                [](Tdbfrm& w, GridView& g) {
                                    // The Work mark of the third record goes from checked to
                                    // unchecked.
                                    selectRow(g, 2);
                                    w.findChild<QAction*>("ChangeWORKmarkingstate1")->trigger();
                                },
                                {},
                                0,
                                kAllStarts,
                                true,
                                {true, true, false}},
                    // The second flip acts on the same row, which stays selected.
                    CommandCase{"FlipWorkTwice",
                                [](Tdbfrm& w, GridView& g) {
                                    // Two flips bring the mark back to checked, yet the window
                                    // still counts as changed: returning to the loaded values does
                                    // not clear the flag.
                                    selectRow(g, 2);
                                    w.ChangeWORKmarkingstate1Click();
                                    w.ChangeWORKmarkingstate1Click();
                                },
                                {},
                                0,
                                kAllStarts,
                                true,
                                {true, true, true}}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// The first answer confirms deleting row 0 and the second agrees to save when done(Rejected)
// closes the window; the save writes the remaining two records scrambled, records that in the
// settings, reloads the main table from the file and clears the changed flag.
TEST_F(DatabaseWindowTest, CloseWithYesSavesScrambledAndReloadsTheMainTable) {
    ASSERT_TRUE(window().prepare());
    selectRow(grid(), 0);
    prompts.answers = {true, true};
    window().DeleteRow1Click();
    window().done(QDialog::Rejected);
    EXPECT_EQ(prompts.questions.last(), "Content has changed. Would you like to save it ?");
    const std::vector<std::string> saved = {"2026-02-27 08:00:00", "2026-02-28 08:00:00"};
    EXPECT_EQ(startsOnDisk(logPath()), saved);
    EXPECT_TRUE(scrambledOnDisk(logPath()));
    EXPECT_TRUE(core->settings().dbCrypt(logPath()));
    EXPECT_EQ(startsOf(core->records()), saved);
    EXPECT_FALSE(window().changed());
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
}

// Yes confirms deleting all rows and No declines the save at close, so exactly two questions are
// asked; the file bytes, its unscrambled setting and the main table are untouched, and a second
// prepare() reads the three records again.
TEST_F(DatabaseWindowTest, CloseWithNoDropsTheEditsAndReopeningShowsTheFile) {
    const QByteArray before = support::readFileBytes(logPath());
    ASSERT_TRUE(window().prepare());
    prompts.answers = {true, false};
    window().DeleteALLrows1Click();
    window().done(QDialog::Rejected);
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(support::readFileBytes(logPath()), before);
    EXPECT_FALSE(core->settings().dbCrypt(logPath()));
    EXPECT_EQ(startsOf(core->records()), kAllStarts);

    ASSERT_TRUE(window().prepare());
    EXPECT_EQ(shown().rowCount(), 3);
    EXPECT_FALSE(window().changed());
}

// Closing an unchanged window asks nothing; settings lines are compared before and after, so a
// line with a new value also counts as added, and only the five DbFrm placement keys may appear;
// reopening puts the window back at that geometry.
TEST_F(DatabaseWindowTest, CloseWithoutChangesWritesOnlyThePlacement) {
    ASSERT_TRUE(window().prepare());
    window().setGeometry(40, 30, 700, 500);
    const QStringList before = settingsLines();
    window().done(QDialog::Rejected);
    EXPECT_TRUE(prompts.questions.isEmpty());
    QStringList added;
    for (const QString& line : settingsLines()) {
        if (!before.contains(line)) {
            added << line.trimmed();
        }
    }
    added.sort();
    EXPECT_EQ(added, QStringList({"DbFrmHeight=500", "DbFrmLeft=40", "DbFrmMax=0", "DbFrmTop=30",
                                  "DbFrmWidth=700"}));

    ASSERT_TRUE(window().prepare());
    EXPECT_EQ(window().geometry(), QRect(40, 30, 700, 500));
    EXPECT_FALSE(window().isMaximized());
}

// The button's click returns only once the window closes, so the zero-delay timer maximises and
// closes it from inside its loop; the maximised state is saved and the next prepare() opens the
// window maximised.
TEST_F(DatabaseWindowTest, ReopensMaximisedWhenClosedMaximised) {
    QTimer::singleShot(0, &scope, [this] {
        window().showMaximized();
        window().reject();
        if (window().isVisible()) {
            ADD_FAILURE() << "the window did not close";
            window().hide();
        }
    });
    control<QToolButton>("databasebtn")->click();
    EXPECT_TRUE(core->settings().boolean("DbFrmMax", false));
    // The placement kept is the one the window returns to, here the defaults.
    EXPECT_EQ(core->settings().integer("DbFrmLeft", 0), 225);
    EXPECT_EQ(core->settings().integer("DbFrmTop", 0), 177);
    EXPECT_EQ(core->settings().integer("DbFrmWidth", 0), 870);
    EXPECT_EQ(core->settings().integer("DbFrmHeight", 0), 600);
    ASSERT_TRUE(window().prepare());
    EXPECT_TRUE(window().isMaximized());
}

// A folder in the way of the save's work file makes the save fail, also for root.
TEST_F(DatabaseWindowTest, SaveFailingAtCloseKeepsTheWindowOpenAndTheFileWhole) {
    const QByteArray before = support::readFileBytes(logPath());
    // Inside the window's loop, Yes confirms deleting all rows and Yes agrees to save, but the
    // save fails, so the reject leaves the window open with one error, the edits unsaved, the file
    // untouched and no placement written yet; declining the save then closes it.
    QTimer::singleShot(0, &scope, [this, before] {
        prompts.answers = {true, true};
        window().DeleteALLrows1Click();
        ASSERT_TRUE(QDir(dir.path()).mkdir("temp.tly"));
        window().reject();
        EXPECT_TRUE(window().isVisible());
        EXPECT_EQ(prompts.errors.size(), 1);
        EXPECT_TRUE(window().changed());
        EXPECT_EQ(support::readFileBytes(logPath()), before);
        EXPECT_FALSE(core->settings().exists("DbFrmTop"));

        prompts.answers = {false};
        window().reject();
        if (window().isVisible()) {
            ADD_FAILURE() << "answering No did not close the window";
            window().hide();
        }
    });
    control<QToolButton>("databasebtn")->click();
    EXPECT_EQ(support::readFileBytes(logPath()), before);
    EXPECT_EQ(startsOf(core->records()), kAllStarts);
    EXPECT_TRUE(core->settings().exists("DbFrmTop"));
}

// A name given to createCopyAs and the file expected to be written from it.
struct CopyCase {
    const char* name;
    const char* chosen;
    const char* written;
};

class CopyTest : public DatabaseWindowTest, public testing::WithParamInterface<CopyCase> {};

// After deleting row 0 the window is copied: the copy holds the window's two remaining records,
// scrambled and marked so in the settings, while the window stays changed, the current file stays
// the log and the main table keeps all three; the single question is the delete confirmation.
TEST_P(CopyTest, WritesTheWindowsRowsScrambledAndKeepsThemUnsaved) {
    const CopyCase& c = GetParam();
    ASSERT_TRUE(window().prepare());
    prompts.answers = {true};
    selectRow(grid(), 0);
    window().DeleteRow1Click();
    window().createCopyAs(path(c.chosen));
    const QString copy = path(c.written);
    const std::vector<std::string> edited = {"2026-02-27 08:00:00", "2026-02-28 08:00:00"};
    EXPECT_EQ(startsOnDisk(copy), edited);
    EXPECT_TRUE(scrambledOnDisk(copy));
    EXPECT_TRUE(core->settings().dbCrypt(copy));
    EXPECT_TRUE(window().changed());
    EXPECT_EQ(core->currentFile(), logPath());
    EXPECT_EQ(startsOf(core->records()), kAllStarts);
    EXPECT_EQ(prompts.questions.size(), 1) << "no overwrite question for a new file";
}

// The .tly extension is added unless the name already ends with it in lower case, so copy becomes
// copy.tly and copy.TLY becomes copy.TLY.tly.
INSTANTIATE_TEST_SUITE_P(
    Names, CopyTest,
    testing::Values(CopyCase{"NoExtension", "copy", "copy.tly"},
                    CopyCase{"WithExtension", "copy.tly", "copy.tly"},
                    CopyCase{"UpperCaseExtension", "copy.TLY", "copy.TLY.tly"}),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// An existing target brings up the overwrite question: No leaves its bytes as they were, and Yes
// replaces them with the window's three records; the window stays unchanged, as nothing was
// edited.
TEST_F(DatabaseWindowTest, CopyOverAnExistingFileAsksFirst) {
    support::writeFileBytes(path("copy.tly"), "other");
    ASSERT_TRUE(window().prepare());
    prompts.answers = {false};
    window().createCopyAs(path("copy"));
    EXPECT_EQ(prompts.questions, QStringList{"Existing file! Do you want to overwrite?"});
    EXPECT_EQ(support::readFileBytes(path("copy.tly")), "other");

    prompts.answers = {true};
    window().createCopyAs(path("copy"));
    EXPECT_EQ(startsOnDisk(path("copy.tly")), kAllStarts);
    EXPECT_FALSE(window().changed());
}

// Comment is moved to the front and Pauses hidden before saving the configuration to datagrid.ini;
// both are then undone in the view, so after closing and reopening only the saved configuration
// can bring them back, while Start stays shown.
TEST_F(DatabaseWindowTest, SavedTableConfigurationIsAppliedAtTheNextOpening) {
    ASSERT_TRUE(window().prepare());
    QHeaderView& header = *grid().horizontalHeader();
    header.moveSection(header.visualIndex(FieldComment), 0);
    grid().setColumnHidden(FieldPauses, true);
    window().findChild<QAction*>("SaveTableConfiguration1")->trigger();
    ASSERT_TRUE(QFileInfo::exists(path("datagrid.ini")));
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();

    header.moveSection(header.visualIndex(FieldComment), FieldComment);
    grid().setColumnHidden(FieldPauses, false);
    window().done(QDialog::Rejected);
    ASSERT_TRUE(window().prepare());
    EXPECT_EQ(header.visualIndex(FieldComment), 0);
    EXPECT_TRUE(grid().isColumnHidden(FieldPauses));
    EXPECT_FALSE(grid().isColumnHidden(FieldStart));
}

// The window's printer is pointed at a PDF file and Print1 triggered; pdftotext with -layout
// writes the PDF's text to standard output, where the shown column headers and cell values must
// appear.
TEST_F(DatabaseWindowTest, PrintsTheTableIntoAPdfFile) {
    ASSERT_TRUE(window().prepare());
    // Few enough columns that no text is cut short on the page.
    for (int c = 0; c < LogFieldCount; ++c) {
        grid().setColumnHidden(c, c != FieldStart && c != FieldUsername && c != FieldComment);
    }
    const QString pdf = path("table.pdf");
    window().printer().setOutputFormat(QPrinter::PdfFormat);
    window().printer().setOutputFileName(pdf);
    window().findChild<QAction*>("Print1")->trigger();
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);

    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished());
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* expected : {"Start", "Username", "Comment", "review 2", "2026-02-27"}) {
        EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << printed.toStdString();
    }
}

} // namespace

// The view's sorting is its own: commands act on the record shown in the selected row.
TEST_F(DatabaseWindowTest, CommandsActOnTheSelectedRecordOfASortedView) {
    // Sorting by Start descending puts the third record in view row 0; the Work flip and the
    // delete both act on table row 2, so the first two records remain with their Work marks still
    // set.
    ASSERT_TRUE(window().prepare());
    grid().sortByColumn(FieldStart, Qt::DescendingOrder);
    grid().setCurrentIndex(shown().index(0, FieldStart));
    ASSERT_EQ(shown().index(0, FieldStart).data().toString(), "2026-02-28 08:00:00");
    window().ChangeWORKmarkingstate1Click();
    EXPECT_EQ(grid().currentTableRow(), 2);
    prompts.answers = {true};
    window().DeleteRow1Click();
    const Table& rows = grid().gridModel()->table();
    EXPECT_EQ(startsOf(rows), std::vector<std::string>(kAllStarts.begin(), kAllStarts.end() - 1));
    EXPECT_TRUE(rows.checked(FieldWork, 0));
    EXPECT_TRUE(rows.checked(FieldWork, 1));
}

// The descending sort is saved, then the view is sorted ascending before closing; on reopening the
// saved sort wins, so view row 0 shows the latest start.
TEST_F(DatabaseWindowTest, SavedSortingIsAppliedToTheLoadedRows) {
    ASSERT_TRUE(window().prepare());
    grid().sortByColumn(FieldStart, Qt::DescendingOrder);
    window().SaveTableConfiguration1Click();
    grid().sortByColumn(FieldStart, Qt::AscendingOrder);
    window().done(QDialog::Rejected);
    ASSERT_TRUE(window().prepare());
    EXPECT_EQ(shown().index(0, FieldStart).data().toString(), "2026-02-28 08:00:00");
}

// The line holds sixteen comma-separated fields, one more than the fifteen record columns, so
// loading fails: one error starting with GridError: is shown, the window never opens and the file
// is not rewritten.
TEST_F(DatabaseWindowTest, UnreadableFileShowsAnErrorAndNoWindow) {
    core->settings().setDbCrypt(logPath(), false);
    // One field more than a record has.
    support::writeFileBytes(logPath(), "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p\r\n");
    const QByteArray before = support::readFileBytes(logPath());
    QTimer::singleShot(0, &scope, [this] {
        if (window().isVisible()) {
            ADD_FAILURE() << "the database window opened on an unreadable file";
            window().hide();
        }
    });
    control<QToolButton>("databasebtn")->click();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith("GridError: ")) << prompts.errors[0].toStdString();
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(support::readFileBytes(logPath()), before);
}
