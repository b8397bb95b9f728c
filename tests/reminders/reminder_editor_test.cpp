// Add, Edit and Delete of the Reminder Form and OK of the details dialog.
#include "tests/reminders/reminder_fixture.h"

#include "platform/error.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

using ReminderEditorTest = ReminderFixture;

// The file's inode: an atomic save replaces the file, so a new inode shows a rewrite.
ino_t inodeOf(const QString& path) {
    // A failed stat is recorded as a test failure rather than aborting the test, so the caller
    // still gets a value to compare.
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_ino;
}

// A new reminder starts at the fake clock's now (02.03.2026 08:00:00 from the fixture), with an
// empty name and comment, and enabled.
TEST_F(ReminderEditorTest, AddStartsFromNowEnabledAndEmpty) {
    const ReminderEditor::Fields fields = editor.fieldsToAdd();
    EXPECT_EQ(fields.due, clock.now());
    EXPECT_EQ(fields.name, "");
    EXPECT_TRUE(fields.enabled);
    EXPECT_EQ(fields.comment, "");
}

TEST_F(ReminderEditorTest, AnAddedReminderIsTheLastRowAndLineAndArmed) {
    add(QStringLiteral("03.03.2026 09:00:00"), QStringLiteral("Standup"));
    add(QStringLiteral("03.03.2026 09:00:00"), QStringLiteral("Standup"));
    // The due member is left empty because accept takes the moment from its date and time
    // arguments, here 03.03.2026 00:00, so fields.due plays no part.
    ReminderEditor::Fields fields{
        {}, QStringLiteral("Standup"), true, QStringLiteral("room 4\nbring notes")};
    // No edited row means OK adds. The new row goes last, and its comment's LF becomes CR LF in
    // memory and '|' in the file. The alerts pick up its moment, which is earlier than the two
    // 09:00 rows.
    ASSERT_TRUE(editor.accept(std::nullopt, QDate(2026, 3, 3), QTime(0, 0), fields));

    ASSERT_EQ(store.rowCount(), 3) << "same name and moment stay separate rows";
    EXPECT_EQ(store.reminder(2),
              (Reminder{QStringLiteral("03.03.2026 00:00:00"), QStringLiteral("Standup"), true,
                        QStringLiteral("room 4\r\nbring notes")}));
    EXPECT_EQ(stored(),
              fileBytes({"03.03.2026 09:00:00,Standup,True,", "03.03.2026 09:00:00,Standup,True,",
                         "03.03.2026 00:00:00,Standup,True,room 4|bring notes"}));
    EXPECT_EQ(alerts.date(), "03.03.2026 00:00:00");
}

TEST_F(ReminderEditorTest, EditShowsTheRowAndOkWritesItBack) {
    add(QStringLiteral("03.03.2026 09:00:00"), QStringLiteral("first"));
    add(QStringLiteral("04.03.2026 17:45:10"), QStringLiteral("second"), false,
        QStringLiteral("a\r\nb"));
    // Row 1's stored texts come back as editor fields. The date text is parsed with the fixture's
    // dd.MM.yyyy HH:mm:ss format, and the stored CR LF comment is shown with LF only.
    const std::optional<ReminderEditor::Edit> edit = editor.edit(1);
    ASSERT_TRUE(edit);
    const ReminderEditor::Fields* fields = &edit->fields;
    EXPECT_EQ(fields->due, QDateTime(QDate(2026, 3, 4), QTime(17, 45, 10)));
    EXPECT_EQ(fields->name, "second");
    EXPECT_FALSE(fields->enabled);
    EXPECT_EQ(fields->comment, "a\nb");

    ReminderEditor::Fields changed = *fields;
    changed.name = QStringLiteral("renamed");
    changed.enabled = true;
    // OK with the handle from edit() overwrites that same row. The new moment, 05.03.2026
    // 06:00:05, comes from the date and time arguments, and the comment 'a\nb' is saved as 'a|b'.
    ASSERT_TRUE(editor.accept(edit->edited, QDate(2026, 3, 5), QTime(6, 0, 5), changed));
    EXPECT_EQ(names(), QStringList({"first", "renamed"}));
    EXPECT_EQ(stored(), fileBytes({"03.03.2026 09:00:00,first,True,",
                                   "05.03.2026 06:00:05,renamed,True,a|b"}));
}

// Index -1 is no selection and 1 is past the only row, so both give no dialog.
TEST_F(ReminderEditorTest, EditWithoutARowShowsNothing) {
    add(QStringLiteral("03.03.2026 09:00:00"), QStringLiteral("first"));
    EXPECT_FALSE(editor.edit(-1));
    EXPECT_FALSE(editor.edit(1));
}

// Default fields have an empty name, so OK refuses: no row is added, no refreshed signal fires and
// no file is created.
TEST_F(ReminderEditorTest, OkWithAnEmptyNameChangesNothing) {
    int refreshes = 0;
    QObject::connect(&alerts, &ReminderAlerts::refreshed, [&] { ++refreshes; });
    EXPECT_FALSE(editor.accept(std::nullopt, QDate(2026, 3, 3), QTime(9, 0), {}));
    EXPECT_EQ(store.rowCount(), 0);
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(QFile::exists(file()));
}

// While the dialog or the question is open a reminder can fire, and its message window can
// delete a row.
struct MeanwhileCase {
    // Case label, printed by PrintTo and used as the test name suffix.
    const char* name;
    // Row index opened in the dialog, or selected for Delete.
    int edited;
    // Row the message window removes in between.
    int deleted;
    // The row is still there, under another index or as its twin.
    bool found;
    // After OK of the dialog, which names the row "edited".
    QStringList left;
};

void PrintTo(const MeanwhileCase& c, std::ostream* out) {
    *out << c.name;
}

class ReminderChangedMeanwhile : public ReminderFixture,
                                 public testing::WithParamInterface<MeanwhileCase> {};

// All four rows share one moment and two of them are 'b', so only the name tells them apart. With
// EditedRowDeleted, 'c' at row 3 is opened and then removed, leaving a,b,b. OK finds no 'c' and
// appends 'edited' as a fourth row.
TEST_P(ReminderChangedMeanwhile, OkFindsTheEditedRowByItsValuesOrKeepsTheEditAsANewRow) {
    for (const char* name : {"a", "b", "b", "c"}) {
        add(QStringLiteral("03.03.2026 09:00:00"), QString::fromLatin1(name));
    }
    const std::optional<ReminderEditor::Edit> edit = editor.edit(GetParam().edited);
    ASSERT_TRUE(edit);
    store.remove(GetParam().deleted);
    ASSERT_TRUE(editor.accept(edit->edited, QDate(2026, 3, 3), QTime(9, 0),
                              {{}, QStringLiteral("edited"), true, {}}));
    EXPECT_EQ(names(), GetParam().left);
}

// In LaterRowDeleted, 'b' at 1 is opened and 'c' at 3 is removed, so 'b' still sits at 1. In
// EarlierRowDeleted, 'c' moves from 3 to 2 after 'a' goes, and OK still finds it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderChangedMeanwhile,
    testing::Values(MeanwhileCase{"LaterRowDeleted", 1, 3, true, {"a", "edited", "b"}},
                    MeanwhileCase{"EarlierRowDeleted", 3, 0, true, {"b", "b", "edited"}},
                    MeanwhileCase{"EditedRowDeleted", 3, 3, false, {"a", "b", "b", "edited"}},
                    // Its twin takes the edit: the two cannot be told apart.
                    MeanwhileCase{"TwinDeleted", 2, 1, true, {"a", "edited", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same cases, read for Delete: the expected rows are the case's list without 'edited', and
// found is what remove returns. EarlierRowDeleted selects 'c' at 3, the question removes 'a', and
// 'c' is then found at 2 and deleted, leaving b,b.
TEST_P(ReminderChangedMeanwhile, DeleteFindsTheSelectedRowAgainAfterTheQuestion) {
    for (const char* name : {"a", "b", "b", "c"}) {
        add(QStringLiteral("03.03.2026 09:00:00"), QString::fromLatin1(name));
    }
    // The question runs the message loop, in which the message window may delete a row.
    prompts.onQuestion = [this] { store.remove(GetParam().deleted); };
    // One scripted Yes, so the deletion goes ahead once the row is found.
    prompts.answers = {true};
    EXPECT_EQ(editor.remove(GetParam().edited), GetParam().found);
    QStringList left = GetParam().left;
    left.removeAll(QStringLiteral("edited"));
    EXPECT_EQ(names(), left);
}

// The unreadable row exists only in memory. OK still writes both rows to the file and then throws
// ConvertError, so the write happens before the dates are read for the alerts.
TEST_F(ReminderEditorTest, AnUnreadableDateTextStopsTheRefreshButNotTheSave) {
    add(QStringLiteral("not a date"), QStringLiteral("broken"));
    EXPECT_THROW(editor.accept(std::nullopt, QDate(2026, 3, 3), QTime(9, 0),
                               {{}, QStringLiteral("kept"), true, {}}),
                 ConvertError);
    EXPECT_EQ(stored(), fileBytes({"not a date,broken,True,", "03.03.2026 09:00:00,kept,True,"}));
}

TEST_F(ReminderEditorTest, AFailedSaveKeepsTheChangeAndShowsIt) {
    // A directory at the file's path makes the write fail. The added row stays in the store, and
    // the alerts name it even though accept threw InOutError.
    ASSERT_TRUE(QDir().mkpath(file()));
    EXPECT_THROW(editor.accept(std::nullopt, QDate(2026, 3, 3), QTime(9, 0),
                               {{}, QStringLiteral("kept"), true, {}}),
                 InOutError);
    EXPECT_EQ(names(), QStringList{"kept"});
    EXPECT_EQ(alerts.name(), "kept");
}

struct DeleteCase {
    const char* name;
    int row;
    // Scripted reply to the delete question.
    bool answer;
    // Whether the question is expected at all; with no row selected it is never asked.
    bool asked;
    QStringList left;
};

void PrintTo(const DeleteCase& c, std::ostream* out) {
    *out << c.name;
}

class ReminderDelete : public ReminderFixture, public testing::WithParamInterface<DeleteCase> {};

// Only Yes with a selected row deletes. A No or a missing selection must leave the file untouched,
// which both the bytes and the inode show.
TEST_P(ReminderDelete, AsksAndDeletesTheSelectedRowOnlyOnYes) {
    // "1" for Enabled: any save would write "True", so the bytes tell whether it was rewritten.
    writeLines({"03.03.2026 09:00:00,a,1,", "04.03.2026 09:00:00,b,1,"});
    ASSERT_TRUE(store.load(format));
    // Arms the alerts from the loaded rows, so the first reminder, 'a', is named before the
    // delete.
    alerts.refresh();
    const QByteArray before = stored();
    const ino_t inode = inodeOf(file());
    prompts.answers = {GetParam().answer};

    // One row left means a deletion took place, which is exactly when remove returns true.
    EXPECT_EQ(editor.remove(GetParam().row), GetParam().left.size() == 1);
    EXPECT_EQ(prompts.questions.size(), GetParam().asked ? 1 : 0);
    EXPECT_EQ(names(), GetParam().left);
    if (GetParam().left.size() == 2) {
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(inodeOf(file()), inode);
        EXPECT_EQ(alerts.name(), "a");
    } else {
        // The rewrite turns the remaining row's '1' into 'True', and the alerts move on to 'b'.
        EXPECT_EQ(stored(), fileBytes({"04.03.2026 09:00:00,b,True,"}));
        EXPECT_EQ(alerts.name(), "b");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReminderDelete,
                         testing::Values(DeleteCase{"Yes", 0, true, true, {"b"}},
                                         DeleteCase{"No", 0, false, true, {"a", "b"}},
                                         DeleteCase{"NoSelection", -1, true, false, {"a", "b"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
