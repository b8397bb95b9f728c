/*
 * Checks how the log database saves when another copy of the program has written the same log
 * since it was loaded. Each test loads a one-record log through selectAtStart. It then lets an
 * outside writer replace, rewrite, append to, lock or remove the file, appends this run's record
 * with addRecord, and calls saveCurrent. The expected results are rows merged in order, the table
 * written as it is when the file's bytes are the ones last seen, or a refusal that leaves the file
 * alone and keeps the record in memory. entriesBesideSettings catches any stray copy or lock file
 * left beside the log.
 */
#include "tests/recorder/log_database_fixture.h"

#include <QDateTime>
#include <QLockFile>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The starts run in the order a merged log is expected to list them: our first record, a Restart
// marker, theirs, ours, and then a later pair on the next day.
const QString kFirst = QStringLiteral("2024-03-04 08:00:00");
const QString kRestart = QStringLiteral("2024-03-04 12:00:00");
const QString kTheirs = QStringLiteral("2024-03-04 13:00:00");
const QString kOurs = QStringLiteral("2024-03-04 17:00:00");
const QString kTheirsLater = QStringLiteral("2024-03-05 08:00:00");
const QString kOursLater = QStringLiteral("2024-03-05 17:00:00");

// Converting to std::string matches what startsOf returns, so gtest can print both sides when a
// comparison fails.
std::vector<std::string> texts(const std::vector<QString>& starts) {
    std::vector<std::string> out;
    for (const QString& start : starts)
        out.push_back(start.toStdString());
    return out;
}

// What Stop and Restart do to the main record table before they save: append a record.
void addRecord(Table& table, const QString& start) {
    // Building the row through logOf gives it the same columns as a loaded record; the views in
    // cells point into record, which stays alive through the addRow call.
    const Table record = LogDatabaseFixture::logOf({start});
    std::vector<QStringView> cells;
    for (int c = 0; c < record.columnCount(); ++c)
        cells.push_back(record.cellView(c, 0));
    table.addRow(cells);
}

class OtherWriterTest : public LogDatabaseFixture {
protected:
    // default.tly is the only entry the tests accept beside the settings file once a save is done.
    QString path_ = folder_ + QStringLiteral("default.tly");

    // The log holds one record and is loaded at start.
    void start(bool scrambled) {
        // The file's form and the settings flag agree here; RefusedChangeTest later replaces the
        // file with the other form to see the mismatch refused.
        writeFile(path_, scrambled ? scrambledLog({kFirst}) : plainLog({kFirst}));
        settings_.setDbCrypt(path_, scrambled);
        // An ASSERT inside a void helper only returns from the helper, so a failed load here is
        // reported, but the calling test body still runs on.
        ASSERT_EQ(db_.selectAtStart(table_), path_);
    }
    // Another copy of the program saves: a new file renamed over the log.
    void replaceLog(const QByteArray& bytes) const {
        // Writing a sibling file and renaming it over path_ gives the log new contents under the
        // same name, as a separate program's save would; rename replaces the target in one step.
        const QString copy = path_ + QStringLiteral(".other");
        writeFile(copy, bytes);
        ASSERT_EQ(
            std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path_).constData()),
            0);
    }
    // Append mode keeps the existing bytes and puts the new ones after them, unlike replaceLog.
    void appendToLog(const QByteArray& bytes) const {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};

enum class Writes { Replaces, RewritesInPlace, AppendsPlainLines };

struct WriterCase {
    const char* name;
    bool scrambled;
    Writes writes;
};

class MergeTest : public OtherWriterTest, public testing::WithParamInterface<WriterCase> {};

TEST_P(MergeTest, KeepsTheirRecordThenOurs) {
    const WriterCase& c = GetParam();
    start(c.scrambled);
    switch (c.writes) {
    case Writes::Replaces:
        // Their file holds our first record plus theirs, so a correct merge adds only kOurs after
        // it.
        replaceLog(scrambledLog({kFirst, kTheirs}));
        break;
    case Writes::RewritesInPlace:
        // The same bytes as Replaces, written straight to path_ instead of through a rename.
        writeFile(path_, scrambledLog({kFirst, kTheirs}));
        break;
    case Writes::AppendsPlainLines:
        appendToLog(plainLog({kTheirs}).mid(2)); // without the mark
        break;
    }
    addRecord(table_, kOurs);

    // The save has to notice the change, take their rows, put the row added since the load after
    // them and write the result.
    db_.saveCurrent(table_);

    EXPECT_EQ(startsOf(table_), texts({kFirst, kTheirs, kOurs}));
    // The expected bytes are scrambled even in the case that started with a plain log flagged
    // plain.
    EXPECT_EQ(readFile(path_), scrambledLog({kFirst, kTheirs, kOurs}));
    // Only the log remains: no .other copy, temporary file or lock file.
    EXPECT_EQ(entriesBesideSettings(), std::vector<std::string>{"default.tly"});
}

INSTANTIATE_TEST_SUITE_P(
    Writers, MergeTest,
    testing::Values(WriterCase{"ReplacesScrambledLog", true, Writes::Replaces},
                    WriterCase{"RewritesScrambledLogInPlace", true, Writes::RewritesInPlace},
                    WriterCase{"AppendsToPlainLog", false, Writes::AppendsPlainLines}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the rows added since the last load or save are ours: a Restart's saved marker is not
// added twice, and a second change merges only the later record.
TEST_F(OtherWriterTest, EachMergeAddsOnlyRowsNotYetSaved) {
    // Trace: the first save writes first and restart; their file adds theirs; our next save must
    // add only kOurs, not kRestart again; their second file adds kTheirsLater, and the last save
    // adds only kOursLater.
    start(true);
    addRecord(table_, kRestart);
    db_.saveCurrent(table_);
    replaceLog(scrambledLog({kFirst, kRestart, kTheirs}));
    addRecord(table_, kOurs);
    db_.saveCurrent(table_);
    replaceLog(scrambledLog({kFirst, kRestart, kTheirs, kOurs, kTheirsLater}));
    addRecord(table_, kOursLater);

    db_.saveCurrent(table_);

    // The final table and file must both list all six starts once each, in this order.
    const std::vector<QString> all = {kFirst, kRestart, kTheirs, kOurs, kTheirsLater, kOursLater};
    EXPECT_EQ(startsOf(table_), texts(all));
    EXPECT_EQ(readFile(path_), scrambledLog(all));
}

// A file with the bytes this program last saw is written from the table as it is. An edit made
// only in memory shows whether the file was read back in between.
enum class Disturbance { None, Touch, CopyBack, Remove };

struct SameCase {
    const char* name;
    Disturbance disturbance;
};

class PlainSaveTest : public OtherWriterTest, public testing::WithParamInterface<SameCase> {};

TEST_P(PlainSaveTest, WritesTheTableWithoutReload) {
    start(true);
    // The comment edit exists only in memory; a save that read the file back first would lose it,
    // and the FieldComment check below would fail.
    table_.setCell(FieldComment, 0, QStringLiteral("edited in memory"));
    addRecord(table_, kOurs);
    // expected is taken before any disturbance, from the table as it stands, and scrambled the way
    // the file is expected to be written.
    QByteArray expected = gridText(table_);
    scramble(expected);
    switch (GetParam().disturbance) {
    case Disturbance::None:
        break;
    case Disturbance::Touch: {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Only the modification time moves an hour ahead and the bytes stay, so a save that judged
        // change by time instead of content would read the file back.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                                     QFileDevice::FileModificationTime));
        break;
    }
    case Disturbance::CopyBack:
        // The same bytes come back under a new file made by rename: new file, identical content.
        replaceLog(readFile(path_));
        break;
    case Disturbance::Remove:
        // With the log gone, the save is still expected to write the table out as it is.
        ASSERT_TRUE(QFile::remove(path_));
        break;
    }

    db_.saveCurrent(table_);

    EXPECT_EQ(readFile(path_), expected);
    EXPECT_EQ(table_.cell(FieldComment, 0), QStringLiteral("edited in memory"));
    EXPECT_EQ(startsOf(table_), texts({kFirst, kOurs}));
    EXPECT_EQ(entriesBesideSettings(), std::vector<std::string>{"default.tly"});
}

INSTANTIATE_TEST_SUITE_P(Files, PlainSaveTest,
                         testing::Values(SameCase{"Untouched", Disturbance::None},
                                         SameCase{"OnlyTouched", Disturbance::Touch},
                                         SameCase{"CopiedBackUnchanged", Disturbance::CopyBack},
                                         SameCase{"Vanished", Disturbance::Remove}),
                         [](const auto& info) { return std::string(info.param.name); });

// A changed file that a load would refuse is refused here too: it stays as the other writer left
// it, and the table keeps this run's record for a later save.
struct RefusedCase {
    const char* name;
    bool flaggedScrambled;
    QByteArray replacement;
    std::string errorClass;
};

// Builds a scrambled log whose single line has sixteen comma-separated fields: fifteen "x," and a
// last "x".
QByteArray scrambledTooWide() {
    QByteArray bytes =
        QByteArrayLiteral("\xFF\xFE") +
        LogDatabaseFixture::utf16Lines(QStringLiteral("x,").repeated(15) + QStringLiteral("x\r\n"));
    scramble(bytes);
    return bytes;
}

class RefusedChangeTest : public OtherWriterTest,
                          public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedChangeTest, LeavesFileAndKeepsRecordInMemory) {
    const RefusedCase& c = GetParam();
    // In the first two cases the replacement is in the other form from the flag set here, and the
    // third has a line that does not fit the columns.
    start(c.flaggedScrambled);
    replaceLog(c.replacement);
    addRecord(table_, kOurs);

    // The save must throw; reaching ADD_FAILURE means it wrote over a file it could not read.
    try {
        db_.saveCurrent(table_);
        ADD_FAILURE() << "saved over a changed file it could not read";
    } catch (const Error& error) {
        EXPECT_EQ(error.className(), c.errorClass);
        // The message must quote the log path in double quotes.
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(u'"' + path_ + u'"')) << error.what();
    }
    // The other writer's bytes must stay exactly as they were left.
    EXPECT_EQ(readFile(path_), c.replacement);
    // The table keeps this run's record, so a later save can still store it.
    EXPECT_EQ(startsOf(table_), texts({kFirst, kOurs}));
    EXPECT_EQ(entriesBesideSettings(), std::vector<std::string>{"default.tly"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedChangeTest,
    testing::Values(RefusedCase{"PlainWhereFlaggedScrambled", true,
                                LogDatabaseFixture::plainLog({kFirst, kTheirs}), "StoredFormError"},
                    RefusedCase{"ScrambledWhereFlaggedPlain", false,
                                LogDatabaseFixture::scrambledLog({kFirst, kTheirs}),
                                "StoredFormError"},
                    RefusedCase{"LineWithTooManyFields", true, scrambledTooWide(), "GridError"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OtherWriterTest, LockHeldElsewhereStopsTheSaveUntilReleased) {
    start(true);
    addRecord(table_, kOurs);
    // The lock held here at path_ + ".lock" plays the other writer; the save only fails as
    // expected if it respects a lock of this name.
    QLockFile other(path_ + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));
    // A short timeout keeps the refused attempt quick.
    db_.setLockTimeout(20ms);

    try {
        db_.saveCurrent(table_);
        ADD_FAILURE() << "saved while another writer held the lock";
    } catch (const InOutError& error) {
        const QString text = QString::fromUtf8(error.what());
        EXPECT_TRUE(text.contains(u'"' + path_ + u'"')) << error.what();
        EXPECT_TRUE(text.contains(QLatin1String("another program is saving it"))) << error.what();
    }
    EXPECT_EQ(readFile(path_), scrambledLog({kFirst}));
    EXPECT_EQ(startsOf(table_), texts({kFirst, kOurs}));

    // Once the lock is released, the same table saves normally with kOurs, so the refused attempt
    // lost nothing.
    other.unlock();
    db_.saveCurrent(table_);
    EXPECT_EQ(readFile(path_), scrambledLog({kFirst, kOurs}));
}

TEST_F(OtherWriterTest, VanishedFolderStopsTheSaveAndKeepsTheRecord) {
    start(true);
    addRecord(table_, kOurs);
    // Removes the whole folder, the log included, before the save.
    ASSERT_TRUE(QDir(folder_).removeRecursively());

    try {
        db_.saveCurrent(table_);
        ADD_FAILURE() << "saved into a folder that is gone";
    } catch (const InOutError& error) {
        const QString text = QString::fromUtf8(error.what());
        EXPECT_TRUE(text.contains(u'"' + path_ + u'"')) << error.what();
        EXPECT_TRUE(text.contains(QLatin1String("its folder does not exist"))) << error.what();
    }
    EXPECT_EQ(startsOf(table_), texts({kFirst, kOurs}));
}

TEST_F(OtherWriterTest, LockLeftByDeadWriterIsTakenOver) {
    start(true);
    addRecord(table_, kOurs);
    const QString lockPath = path_ + QStringLiteral(".lock");
    // A child process takes the lock and ends without unlocking, which leaves a lock file whose
    // owner process no longer exists.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        QLockFile lock(lockPath);
        // _exit skips destructors, so QLockFile never removes its file; exit code 1 would mean the
        // child could not take the lock.
        _exit(lock.tryLock(0) ? 0 : 1); // ends without unlocking
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Checks that the child ended normally with code 0, so the lock it left was really taken.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(lockPath));

    db_.saveCurrent(table_);

    EXPECT_EQ(readFile(path_), scrambledLog({kFirst, kOurs}));
    // The lock file is gone after the save, so the save took over the stale lock and released it.
    EXPECT_FALSE(QFile::exists(lockPath));
}

} // namespace
