/*
 * Tests the record details, database, edit-data and holiday dialogs against a log of three records
 * that SetUp writes to disk. These dialogs run their own exec() loops, so each test queues its
 * steps with whenShown before it opens a dialog, and the queued steps run inside that dialog's
 * loop. Nested whenShown calls reach a dialog that is opened from within another. Every outcome is
 * checked in the core's in-memory records and again in the file reloaded through rowsOnDisk, so
 * unsaved and saved changes can be told apart.
 */
#include "tests/windows/window_fixture.h"

#include "tallyhour/recorder/log_record.h"
#include "ui/grid_view.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

namespace {

// Types over the whole text of an edit as the user does, so that the edit reports it as edited.
void typeOver(QLineEdit& edit, const QString& text) {
    // With all text selected, one key press carrying the whole text replaces it. Unlike setText,
    // this counts as a user edit. The assertion checks that the whole text arrived.
    edit.selectAll();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&edit, &press);
    ASSERT_EQ(edit.text(), text);
}

// The program with three records in its log file, the last one Modified and not WORK.
class RecordDialogsTest : public WindowFixture {
protected:
    // The windows are built before the rows are added, so the log is filled directly and then
    // saved as the file the dialogs later read and write.
    void SetUp() override {
        WindowFixture::SetUp();
        create();
        Table& log = core->records();
        for (const char* start :
             {"2026-02-26 08:00:00", "2026-02-27 08:00:00", "2026-02-28 08:00:00"}) {
            const int r = log.addRow();
            log.setCell(FieldStart, r, start);
            // Replacing "08:" moves the hour to 16, which gives an eight-hour day that matches the
            // total time.
            log.setCell(FieldEnd, r, QString::fromLatin1(start).replace("08:", "16:"));
            log.setCell(FieldTotalTime, r, "08:00:00");
            log.setCell(FieldPauses, r, "0");
            log.setCell(FieldUsername, r, "alice");
            // Rows 0 and 1 are WORK, and only row 2 is Modified.
            log.setChecked(FieldWork, r, r < 2);
            log.setChecked(FieldModified, r, r == 2);
        }
        // The stored WORK default is what an untouched OK applies to row 2, which is not WORK yet.
        core->settings().setBoolean("WorkType", true);
        core->database().saveCurrent(log);
    }

    // Runs `act` on the dialog once its exec() has shown it. A dialog the act leaves open is
    // closed as a failure, so that a wrong step cannot hang the test.
    void whenShown(QDialog& dialog, std::function<void()> act) {
        // A zero-delay timer fires once the event loop runs, which for a modal dialog is inside
        // its exec(). Parenting the timer to scope cancels it when the test ends. The act is
        // expected to close the dialog itself.
        QTimer::singleShot(0, &scope, [&dialog, act = std::move(act)] {
            if (!dialog.isVisible()) {
                ADD_FAILURE() << dialog.objectName().toStdString() << " is not shown";
                return;
            }
            act();
            if (dialog.isVisible()) {
                ADD_FAILURE() << dialog.objectName().toStdString() << " was left open";
                // Hiding the dialog left open ends its exec(), so the test carries on and reports
                // the failure.
                dialog.hide();
            }
        });
    }

    template <class T> T& in(QDialog& dialog, const char* name) const {
        return controlOf<T>(dialog, name);
    }

    // Reads default.tly into a new table with the log's columns, separate from core->records, so
    // the test sees only what was written to disk.
    Table rowsOnDisk() const {
        Table rows(logRecordColumns());
        core->database().scrambledLoad(rows, path("default.tly"));
        return rows;
    }
    static std::vector<std::string> startsOf(const Table& table) {
        std::vector<std::string> starts;
        for (int r = 0; r < table.rowCount(); ++r) {
            starts.push_back(table.cell(FieldStart, r).toStdString());
        }
        return starts;
    }

    Tlastrecordfrm& details() const { return *windows.lastrecordfrm; }
    Tdbfrm& database() const { return *windows.dbfrm; }
    Tholidayfrm& holiday() const { return *windows.holidayfrm; }
    // The database window edits its own table behind the grid. Comparing it with rowsOnDisk shows
    // whether a change has been saved yet.
    const Table& databaseRows() const {
        return database().findChild<GridView*>("datagrid")->gridModel()->table();
    }

    // Ends timers scheduled by a test with the test.
    QObject scope;
};

struct EditCase {
    const char* name;
    // A null field means nothing is typed before OK.
    const char* field;
    const char* typed;
    bool modified;
    // The record's field afterwards.
    LogField stored;
    const char* value;
};

class EditModeTest : public RecordDialogsTest, public testing::WithParamInterface<EditCase> {};

// Only a change of a field other than the comment marks the record Modified; an untouched OK
// clears an earlier mark and applies the stored WORK default.
TEST_P(EditModeTest, OkWritesTheRecordWithModifiedFromTheTyping) {
    const EditCase& c = GetParam();
    whenShown(details(), [&] {
        EXPECT_EQ(in<QLineEdit>(details(), "startedt").text(), "2026-02-28 08:00:00");
        EXPECT_EQ(in<QLineEdit>(details(), "endedt").text(), "2026-02-28 16:00:00");
        EXPECT_TRUE(in<QPushButton>(details(), "deletebtn").isEnabled());
        EXPECT_TRUE(in<QCheckBox>(details(), "workrecord").isChecked());
        if (c.field != nullptr) {
            typeOver(in<QLineEdit>(details(), c.field), c.typed);
        }
        // changed() must already reflect the typing before OK is pressed: a comment alone does not
        // count.
        EXPECT_EQ(details().changed(), c.modified);
        in<QPushButton>(details(), "okbtn").click();
    });
    details().openEdit(2);
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
    // The record must agree in memory and on disk: still three rows, the Modified mark as the case
    // expects, and WORK set.
    for (const Table& table : {core->records(), rowsOnDisk()}) {
        ASSERT_EQ(table.rowCount(), 3);
        EXPECT_EQ(table.checked(FieldModified, 2), c.modified);
        EXPECT_TRUE(table.checked(FieldWork, 2));
        EXPECT_EQ(table.cell(c.stored, 2), c.value);
    }
}

// StartRewritten shows that a loosely written time is stored zero-padded. CommentOnly shows that a
// comment change alone is stored without the Modified mark.
INSTANTIATE_TEST_SUITE_P(
    Typing, EditModeTest,
    testing::Values(EditCase{"Untouched", nullptr, "", false, FieldStart, "2026-02-28 08:00:00"},
                    EditCase{"Start", "startedt", "2026-02-28 07:30:00", true, FieldStart,
                             "2026-02-28 07:30:00"},
                    EditCase{"StartRewritten", "startedt", "2026-2-28 7:30:00", true, FieldStart,
                             "2026-02-28 07:30:00"},
                    EditCase{"Username", "usernameedt", "bob", true, FieldUsername, "bob"},
                    EditCase{"CommentOnly", "commentedt", "planning", false, FieldComment,
                             "planning"}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// A bad end time raises a ConvertError box and keeps the dialog open, with the start already
// rewritten zero-padded. After Cancel the file and the in-memory end are unchanged.
TEST_F(RecordDialogsTest, UnparsableEndKeepsTheDialogOpenWithStartRewritten) {
    const Table before = rowsOnDisk();
    whenShown(details(), [&] {
        typeOver(in<QLineEdit>(details(), "startedt"), "2026-2-28 7:30:00");
        typeOver(in<QLineEdit>(details(), "endedt"), "tomorrow");
        in<QPushButton>(details(), "okbtn").click();
        ASSERT_EQ(prompts.errors.size(), 1);
        EXPECT_TRUE(prompts.errors[0].startsWith("ConvertError: "))
            << prompts.errors[0].toStdString();
        EXPECT_TRUE(details().isVisible());
        EXPECT_EQ(in<QLineEdit>(details(), "startedt").text(), "2026-02-28 07:30:00");
        EXPECT_EQ(in<QLineEdit>(details(), "endedt").text(), "tomorrow");
        in<QPushButton>(details(), "cancelbtn").click();
    });
    details().openEdit(2);
    EXPECT_EQ(rowsOnDisk().cell(FieldStart, 2), before.cell(FieldStart, 2));
    EXPECT_EQ(core->records().cell(FieldEnd, 2), "2026-02-28 16:00:00");
}

TEST_F(RecordDialogsTest, DeleteAsksAndOnlyYesDeletesAndCloses) {
    whenShown(details(), [&] {
        // No to the delete question keeps the dialog and all three records. Yes deletes record 1
        // and closes the dialog, which is what lets whenShown finish without a failure.
        prompts.answers = {false};
        in<QPushButton>(details(), "deletebtn").click();
        EXPECT_EQ(prompts.questions, QStringList{"Are you sure ?"});
        EXPECT_TRUE(details().isVisible());
        EXPECT_EQ(core->records().rowCount(), 3);

        prompts.answers = {true};
        in<QPushButton>(details(), "deletebtn").click();
    });
    details().openEdit(1);
    const std::vector<std::string> left = {"2026-02-26 08:00:00", "2026-02-28 08:00:00"};
    EXPECT_EQ(startsOf(core->records()), left);
    EXPECT_EQ(startsOf(rowsOnDisk()), left);
}

TEST_F(RecordDialogsTest, LastRecordDisplayAtStartEditsTheLastRecord) {
    // With ShowLastRecord on, starterTimer opens the details of the last record. A comment-only
    // edit is saved to disk without the Modified mark.
    core->settings().setBoolean("ShowLastRecord", true);
    whenShown(details(), [&] {
        EXPECT_EQ(in<QLineEdit>(details(), "startedt").text(), "2026-02-28 08:00:00");
        typeOver(in<QLineEdit>(details(), "commentedt"), "late shift");
        in<QPushButton>(details(), "okbtn").click();
    });
    windows.mainfrm->starterTimer();
    EXPECT_EQ(rowsOnDisk().cell(FieldComment, 2), "late shift");
    EXPECT_FALSE(rowsOnDisk().checked(FieldModified, 2));
}

// The database window is opened with databasebtn, and its manual entry opens the details with
// delete disabled, the clock's current time as start and a zero total. The new row reaches the
// window's table but not the file. No to the save question on reject discards it, so the file
// keeps three rows.
TEST_F(RecordDialogsTest, ManualEntryShowsInTheDatabaseWindowAndWaitsForItsSave) {
    whenShown(database(), [&] {
        whenShown(details(), [&] {
            EXPECT_FALSE(in<QPushButton>(details(), "deletebtn").isEnabled());
            EXPECT_EQ(in<QLineEdit>(details(), "startedt").text(), "2026-03-02 08:00:00");
            EXPECT_EQ(in<QLineEdit>(details(), "totaltimeedt").text(), "00:00:00");
            typeOver(in<QLineEdit>(details(), "commentedt"), "on site");
            in<QPushButton>(details(), "okbtn").click();
        });
        database().findChild<QAction*>("AddaManualEntry1")->trigger();
        ASSERT_EQ(databaseRows().rowCount(), 4);
        EXPECT_EQ(database().findChild<GridView*>("datagrid")->model()->rowCount(), 4);
        EXPECT_EQ(databaseRows().cell(FieldComment, 3), "on site");
        EXPECT_FALSE(databaseRows().checked(FieldModified, 3));
        EXPECT_TRUE(database().changed());
        EXPECT_EQ(rowsOnDisk().rowCount(), 3);

        prompts.answers = {false};
        database().reject();
    });
    control<QToolButton>("databasebtn")->click();
    EXPECT_EQ(rowsOnDisk().rowCount(), 3);
    EXPECT_EQ(prompts.questions, QStringList{"Content has changed. Would you like to save it ?"});
}

struct EditDataCase {
    const char* name;
    bool pausedFirst;
    const char* started;
};

class EditDataTest : public RecordDialogsTest, public testing::WithParamInterface<EditDataCase> {};

// Before any pause the session's start moves with the new time; after one only the restart.
TEST_P(EditDataTest, OkMovesTheRestartAndTheStartOnlyBeforeAPause) {
    // The edit dialog opens with the current restart time. OK moves the restart to the new time,
    // and it moves the session start too only when no pause has happened yet. The comment and
    // Modified mark reach the recorder, and PreSave follows the new time.
    const EditDataCase& c = GetParam();
    if (c.pausedFirst) {
        control<QToolButton>("pausebtn")->click();
        clock.advance(600);
        control<QToolButton>("restartbtn")->click();
    }
    whenShown(*windows.editfrm, [&] {
        EXPECT_EQ(in<QLineEdit>(*windows.editfrm, "started").text(),
                  control<QLineEdit>("restart")->text());
        typeOver(in<QLineEdit>(*windows.editfrm, "started"), "2026-03-02 09:15:00");
        typeOver(in<QLineEdit>(*windows.editfrm, "comment"), "moved");
        in<QPushButton>(*windows.editfrm, "okbtn").click();
    });
    control<QToolButton>("editbtn")->click();
    EXPECT_EQ(control<QLineEdit>("started")->text(), c.started);
    EXPECT_EQ(control<QLineEdit>("restart")->text(), "2026-03-02 09:15:00");
    EXPECT_EQ(core->recorder().fields().comment, "moved");
    EXPECT_TRUE(core->recorder().fields().modified);
    EXPECT_EQ(core->settings().text("PreSave"), "2026-03-02 09:15:00");
}

INSTANTIATE_TEST_SUITE_P(Sessions, EditDataTest,
                         testing::Values(EditDataCase{"BeforeAPause", false, "2026-03-02 09:15:00"},
                                         EditDataCase{"AfterAPause", true, "2026-03-02 08:00:00"}),
                         [](const testing::TestParamInfo<EditDataCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RecordDialogsTest, EditDataCancelChangesNothing) {
    // Cancel must leave the start, the restart, the comment set here beforehand, the Modified mark
    // and PreSave as they were.
    core->recorder().fields().comment = "draft";
    const QString preSave = core->settings().text("PreSave");
    whenShown(*windows.editfrm, [&] {
        EXPECT_EQ(in<QLineEdit>(*windows.editfrm, "comment").text(), "draft");
        typeOver(in<QLineEdit>(*windows.editfrm, "started"), "2026-03-02 09:15:00");
        typeOver(in<QLineEdit>(*windows.editfrm, "comment"), "moved");
        in<QPushButton>(*windows.editfrm, "cancelbtn").click();
    });
    control<QToolButton>("editbtn")->click();
    EXPECT_EQ(control<QLineEdit>("started")->text(), "2026-03-02 08:00:00");
    EXPECT_EQ(control<QLineEdit>("restart")->text(), "2026-03-02 08:00:00");
    EXPECT_EQ(core->recorder().fields().comment, "draft");
    EXPECT_FALSE(core->recorder().fields().modified);
    EXPECT_EQ(core->settings().text("PreSave"), preSave);
}

// The calendar preselects the fake clock's day, and the new row starts at noon of that day with
// Holiday set. The row stays out of the file until Yes to the save question on reject writes all
// four rows.
TEST_F(RecordDialogsTest, HolidayFromTheDatabaseWindowGoesIntoItsRows) {
    whenShown(database(), [&] {
        whenShown(holiday(), [&] {
            EXPECT_EQ(in<QCalendarWidget>(holiday(), "holidaycalendar").selectedDate(),
                      QDate(2026, 3, 2));
            in<QRadioButton>(holiday(), "hol").click();
            in<QPushButton>(holiday(), "okbtn").click();
        });
        database().findChild<QAction*>("AddHolidayVacation1")->trigger();
        ASSERT_EQ(databaseRows().rowCount(), 4);
        EXPECT_EQ(database().findChild<GridView*>("datagrid")->model()->rowCount(), 4);
        EXPECT_EQ(databaseRows().cell(FieldStart, 3), "2026-03-02 12:00:00");
        EXPECT_TRUE(databaseRows().checked(FieldHoliday, 3));
        EXPECT_FALSE(databaseRows().checked(FieldVacation, 3));
        EXPECT_TRUE(database().changed());
        EXPECT_EQ(rowsOnDisk().rowCount(), 3);

        prompts.answers = {true};
        database().reject();
    });
    control<QToolButton>("databasebtn")->click();
    const Table saved = rowsOnDisk();
    ASSERT_EQ(saved.rowCount(), 4);
    EXPECT_TRUE(saved.checked(FieldHoliday, 3));
}

TEST_F(RecordDialogsTest, MissingDayGoesIntoTheFileAtOnceWithItsCommentLines) {
    // A stored missing day is preselected, and its setting is removed as soon as the dialog opens.
    // Vacation is the default choice. OK writes the row to the file at once, and the comment's
    // line breaks are stored as CRLF.
    core->settings().setDate("AddMissingWorkDays", QDate(2026, 2, 27));
    whenShown(holiday(), [&] {
        EXPECT_EQ(in<QCalendarWidget>(holiday(), "holidaycalendar").selectedDate(),
                  QDate(2026, 2, 27));
        EXPECT_FALSE(core->settings().exists("AddMissingWorkDays"));
        EXPECT_TRUE(in<QRadioButton>(holiday(), "vac").isChecked());
        in<QPlainTextEdit>(holiday(), "holidaycomment").setPlainText("ski trip\nsecond line");
        in<QPushButton>(holiday(), "okbtn").click();
    });
    holiday().openForMissingDay();
    for (const Table& table : {core->records(), rowsOnDisk()}) {
        ASSERT_EQ(table.rowCount(), 4);
        EXPECT_EQ(table.cell(FieldStart, 3), "2026-02-27 12:00:00");
        EXPECT_TRUE(table.checked(FieldVacation, 3));
        EXPECT_FALSE(table.checked(FieldHoliday, 3));
        EXPECT_EQ(table.cell(FieldComment, 3), "ski trip\r\nsecond line");
    }
}

// Cancel stores the check box in CheckMissingWorkDays and adds no row. The next opening keeps the
// radio choice and the check box but starts with an empty comment.
TEST_F(RecordDialogsTest, RadioChoiceIsKeptAndTheCheckBoxIsStoredOnCancel) {
    whenShown(holiday(), [&] {
        EXPECT_FALSE(in<QCheckBox>(holiday(), "checkmissdays").isChecked());
        in<QRadioButton>(holiday(), "hol").click();
        in<QPlainTextEdit>(holiday(), "holidaycomment").setPlainText("dropped");
        in<QCheckBox>(holiday(), "checkmissdays").click();
        in<QPushButton>(holiday(), "cancelbtn").click();
    });
    holiday().openForMissingDay();
    EXPECT_TRUE(core->settings().boolean("CheckMissingWorkDays", false));
    EXPECT_EQ(core->records().rowCount(), 3);

    whenShown(holiday(), [&] {
        EXPECT_TRUE(in<QRadioButton>(holiday(), "hol").isChecked());
        EXPECT_TRUE(in<QCheckBox>(holiday(), "checkmissdays").isChecked());
        EXPECT_EQ(in<QPlainTextEdit>(holiday(), "holidaycomment").toPlainText(), "");
        in<QPushButton>(holiday(), "cancelbtn").click();
    });
    holiday().openForMissingDay();
    EXPECT_EQ(rowsOnDisk().rowCount(), 3);
}

} // namespace

enum class OpenedDialog { RecordDetails, MissingDay };

class FileGoneTest : public RecordDialogsTest, public testing::WithParamInterface<OpenedDialog> {};

// A log file removed while a dialog is open is reported and not written anew.
TEST_P(FileGoneTest, OkReportsTheMissingFileAndCloses) {
    const bool recordDetails = GetParam() == OpenedDialog::RecordDetails;
    // The cast gives both branches of the conditional the same QDialog& type.
    QDialog& dialog = recordDetails ? static_cast<QDialog&>(details()) : holiday();
    whenShown(dialog, [&] {
        // The file is removed while the dialog is open. OK then shows a single "File not found !"
        // notice and no error box, does not write the file anew and leaves the three in-memory
        // records.
        ASSERT_TRUE(QFile::remove(path("default.tly")));
        in<QPushButton>(dialog, "okbtn").click();
    });
    if (recordDetails) {
        details().openEdit(2);
    } else {
        holiday().openForMissingDay();
    }
    EXPECT_EQ(prompts.notices, QStringList{"File not found !"});
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(path("default.tly")));
    EXPECT_EQ(core->records().rowCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FileGoneTest,
                         testing::Values(OpenedDialog::RecordDetails, OpenedDialog::MissingDay),
                         [](const testing::TestParamInfo<OpenedDialog>& info) {
                             return std::string(info.param == OpenedDialog::RecordDetails
                                                    ? "RecordDetails"
                                                    : "MissingDay");
                         });

TEST_F(RecordDialogsTest, ManualEntryWithoutTheFileOpensNothing) {
    // The database window is prepared before the file is removed, so the manual entry finds no log
    // file. The zero-delay check fails the test and closes the details if they opened anyway.
    // Nothing may change, and no notice is shown.
    ASSERT_TRUE(database().prepare());
    ASSERT_TRUE(QFile::remove(path("default.tly")));
    QTimer::singleShot(0, &scope, [this] {
        if (details().isVisible()) {
            ADD_FAILURE() << "Record Details opened without a log file";
            details().hide();
        }
    });
    database().AddaManualEntry1Click();
    EXPECT_FALSE(details().isVisible());
    EXPECT_FALSE(database().changed());
    EXPECT_TRUE(prompts.notices.isEmpty());
}
