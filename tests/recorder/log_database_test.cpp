/*
 * Exercises LogDatabase's scrambled save and load against real files in the fixture's program
 * folder. Saves go through AtomicWriteSteps, so test subclasses can make one write, sync, close or
 * rename fail. The tests then check that the old log, its scrambled flag in the settings file and
 * the folder listing are unchanged. Loads are checked for plain and flagged files, malformed rows,
 * missing files, refused work-file names and links planted at the work-file names. A last test
 * kills forked children in the middle of a save and checks that the log on disk is one whole
 * version.
 */
#include "tests/recorder/log_database_fixture.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::vector<QString> kOld = {QStringLiteral("2024-03-04 08:00:00"),
                                   QStringLiteral("2024-03-05 08:10:00")};
const std::vector<QString> kNew = {QStringLiteral("2024-03-06 07:55:00")};
// The same times as kOld, as the std::string values that startsOf returns.
const std::vector<std::string> kOldStarts = {"2024-03-04 08:00:00", "2024-03-05 08:10:00"};

using LogDatabaseTest = LogDatabaseFixture;

TEST_F(LogDatabaseTest, SavedLogIsScrambledFlaggedAndLoadsBack) {
    const QString path = folder_ + QStringLiteral("work.tly");
    // The listing at the end shows that the save leaves only the settings file and the target,
    // with no work file.
    db_.scrambledSave(logOf(kOld), path);

    // The file is not the plain text, and unscrambled it is exactly the rows in grid text.
    QByteArray bytes = readFile(path);
    EXPECT_NE(bytes, plainLog(kOld));
    // Scrambling again restores the plain bytes, so scramble undoes itself here.
    scramble(bytes);
    // The expected text is the mark FF FE followed by UTF-16LE rows of 15 comma-separated fields
    // each. The comment is quoted, its inner quotes are doubled and its CRLF is stored as |, and
    // CRLF ends every row.
    EXPECT_EQ(bytes, "\xFF\xFE" + utf16Lines(QStringLiteral(
                                      "2024-03-04 08:00:00,,,,alice,\"review, then|\"\"fix\"\"\","
                                      "True,False,False,,,,,False,False\r\n"
                                      "2024-03-05 08:10:00,,,,alice,\"review, then|\"\"fix\"\"\","
                                      "True,False,False,,,,,False,False\r\n")));
    // The save records in the settings that this path is scrambled, and the load below relies on
    // that flag.
    EXPECT_TRUE(settings_.dbCrypt(path));
    db_.scrambledLoad(table_, path);
    EXPECT_EQ(startsOf(table_), kOldStarts);
    // Loading turns | back into CRLF and undoes the doubled quotes.
    EXPECT_EQ(table_.cell(FieldComment, 1), QStringLiteral("review, then\r\n\"fix\""));
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"tallyhour.ini", "work.tly"}));
}

TEST_F(LogDatabaseTest, UnflaggedFileLoadsPlain) {
    const QString path = folder_ + QStringLiteral("plain.tly");
    writeFile(path, plainLog(kOld));
    // No flag was ever set for this path, so the bytes are read as plain grid text.
    db_.scrambledLoad(table_, path);
    EXPECT_EQ(startsOf(table_), kOldStarts);
}

// A step of the atomic replace fails: the old log must stay whole and nothing may be left over.
struct FailingStep {
    const char* name;
    enum { Write, Sync, Close, Rename } step;
};

class FailingSteps : public AtomicWriteSteps {
public:
    explicit FailingSteps(FailingStep step) : step_(step) {}
    // With 10 bytes this sends 5 and reports 5. If the caller retries the rest, each call halves
    // again (5 to 2, 3 to 1, 2 to 1) until one byte is left, and that call fails with ENOSPC.
    ssize_t write(int fd, const char* data, size_t size) override {
        // Half the bytes go out first, as on a disk that fills up.
        if (step_.step == FailingStep::Write && size > 1)
            return AtomicWriteSteps::write(fd, data, size / 2);
        return fail(FailingStep::Write, ENOSPC) ? -1 : AtomicWriteSteps::write(fd, data, size);
    }
    int syncFile(int fd) override {
        return fail(FailingStep::Sync, EIO) ? -1 : AtomicWriteSteps::syncFile(fd);
    }
    int close(int fd) override {
        // The real close runs first, so the descriptor is released even when a failure is
        // reported.
        const int result = AtomicWriteSteps::close(fd);
        return fail(FailingStep::Close, EIO) ? -1 : result;
    }
    int rename(const QByteArray& from, const QByteArray& to) override {
        // EXDEV is the error rename gives across file systems.
        return fail(FailingStep::Rename, EXDEV) ? -1 : AtomicWriteSteps::rename(from, to);
    }

private:
    // errno is set only for the chosen step, so the caller sees the system error matching that
    // step.
    bool fail(decltype(FailingStep::step) step, int error) const {
        if (step_.step != step)
            return false;
        errno = error;
        return true;
    }
    FailingStep step_;
};

class FailingSaveTest : public LogDatabaseFixture,
                        public testing::WithParamInterface<FailingStep> {};

TEST_P(FailingSaveTest, LeavesTheOldLogWhole) {
    const QString path = folder_ + QStringLiteral("work.tly");
    // A real save first, so there is an old scrambled log to protect.
    db_.scrambledSave(logOf(kOld), path);
    FailingSteps steps(GetParam());
    // From here on db_ routes its file calls through steps.
    db_.useAtomicWriteSteps(steps);

    EXPECT_THROW(db_.scrambledSave(logOf(kNew), path), InOutError);

    // The old file, byte for byte.
    EXPECT_EQ(readFile(path), scrambledLog(kOld));
    // No temporary file from the failed save may remain.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"tallyhour.ini", "work.tly"}));
    db_.scrambledLoad(table_, path);
    EXPECT_EQ(startsOf(table_), kOldStarts);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingSaveTest,
                         testing::Values(FailingStep{"Write", FailingStep::Write},
                                         FailingStep{"Sync", FailingStep::Sync},
                                         FailingStep{"Close", FailingStep::Close},
                                         FailingStep{"Rename", FailingStep::Rename}),
                         [](const auto& info) { return std::string(info.param.name); });

// The flag goes before the replace: when the settings file does not take it, or the replace
// fails after it, the old plain log and its flag must still agree, so that it loads.
struct FlagCase {
    const char* name;
    bool flaggedPlain; // else the old log has no flag at all
    enum { SettingsFile, Log } failingRename;
};

class RenameFails : public AtomicWriteSteps {
public:
    int rename(const QByteArray&, const QByteArray&) override {
        errno = EIO;
        return -1;
    }
};

class FlagWriteTest : public LogDatabaseFixture, public testing::WithParamInterface<FlagCase> {};

TEST_P(FlagWriteTest, OldLogAndItsFlagStillAgree) {
    const FlagCase& c = GetParam();
    const QString path = folder_ + QStringLiteral("work.tly");
    // The old log is plain; depending on the case, it has an explicit not-scrambled flag or no
    // flag at all.
    writeFile(path, plainLog(kOld));
    if (c.flaggedPlain)
        settings_.setDbCrypt(path, false);
    RenameFails failing;
    // Either the settings file cannot be replaced, so the flag is never written, or the flag is
    // written and the log's replace then fails.
    if (c.failingRename == FlagCase::SettingsFile)
        settings_.file().useAtomicWriteSteps(failing);
    else
        db_.useAtomicWriteSteps(failing);

    EXPECT_THROW(db_.scrambledSave(logOf(kNew), path), InOutError);

    EXPECT_EQ(readFile(path), plainLog(kOld));
    // The flag is back to its state before the save: present and false for a flagged log, absent
    // for an unflagged one.
    EXPECT_EQ(settings_.hasDbCrypt(path), c.flaggedPlain);
    EXPECT_FALSE(settings_.dbCrypt(path));
    db_.scrambledLoad(table_, path);
    EXPECT_EQ(startsOf(table_), kOldStarts);
    // The settings file is left out of the listing because the unflagged case with a failing
    // settings rename never writes it.
    EXPECT_EQ(entriesBesideSettings(), std::vector<std::string>{"work.tly"});
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FlagWriteTest,
    testing::Values(FlagCase{"FlaggedPlainSettingsNotWritten", true, FlagCase::SettingsFile},
                    FlagCase{"UnflaggedSettingsNotWritten", false, FlagCase::SettingsFile},
                    FlagCase{"FlaggedPlainLogNotReplaced", true, FlagCase::Log},
                    FlagCase{"UnflaggedLogNotReplaced", false, FlagCase::Log}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that does not load stays as it is on disk; the rows read before the fault stay.
struct BadFile {
    const char* name;
    bool scrambled;
};

class BadFileTest : public LogDatabaseFixture, public testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, StaysUntouched) {
    const QString path = folder_ + QStringLiteral("bad.tly");
    // The appended row has 15 commas, so it has 16 fields against the 15 columns.
    QByteArray bytes =
        plainLog(kOld) + utf16Lines(QStringLiteral("2024-03-07 09:00:00,,,,,,,,,,,,,,,extra\r\n"));
    if (GetParam().scrambled)
        scramble(bytes);
    writeFile(path, bytes);
    // Scrambled bytes are flagged as scrambled and plain ones as plain, so the failure comes from
    // the row and not from the format.
    settings_.setDbCrypt(path, GetParam().scrambled);
    // The table starts with other rows; afterwards it must hold the file's rows read before the
    // fault instead.
    table_ = logOf(kNew);

    try {
        db_.scrambledLoad(table_, path);
        ADD_FAILURE() << "no GridError";
    } catch (const GridError& e) {
        // Column 15 is one past the columns 0 to 14, and row 2 is the third row, the one after
        // kOld's two.
        EXPECT_STREQ(e.what(), "Cell out of bounds (15, 2)");
    }

    // The failed load must neither rewrite nor remove the file.
    EXPECT_EQ(readFile(path), bytes);
    EXPECT_EQ(startsOf(table_),
              (std::vector<std::string>{kOldStarts[0], kOldStarts[1], "2024-03-07 09:00:00"}));
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"bad.tly", "tallyhour.ini"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, BadFileTest,
                         testing::Values(BadFile{"Plain", false}, BadFile{"Scrambled", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogDatabaseTest, MissingFileKeepsTheRows) {
    const QString path = folder_ + QStringLiteral("gone.tly");
    // With the flag set, the missing file is tried as a scrambled log.
    settings_.setDbCrypt(path, true);
    table_ = logOf(kOld);
    // The table keeps its rows when the file cannot be read.
    EXPECT_THROW(db_.scrambledLoad(table_, path), InOutError);
    EXPECT_EQ(startsOf(table_), kOldStarts);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"tallyhour.ini"}));
}

// A link planted where a work file goes must not redirect the write.
struct PlantedLink {
    const char* name;
    const char* workFile;
    bool save;
};

class PlantedLinkTest : public LogDatabaseFixture,
                        public testing::WithParamInterface<PlantedLink> {};

TEST_P(PlantedLinkTest, IsReplacedNotFollowed) {
    const QString victim = dir_.filePath(QStringLiteral("victim.txt"));
    writeFile(victim, "precious");
    // The link sits where the save or the load puts its work file, and it points outside the
    // program folder.
    ASSERT_TRUE(QFile::link(victim, folder_ + QString::fromLatin1(GetParam().workFile)));
    const QString path = folder_ + QStringLiteral("work.tly");
    writeFile(path, scrambledLog(kOld));
    settings_.setDbCrypt(path, true);

    if (GetParam().save)
        db_.scrambledSave(logOf(kNew), path);
    else
        db_.scrambledLoad(table_, path);

    // The target keeps its contents and the link is gone, so the work file was replaced rather
    // than written through.
    EXPECT_EQ(readFile(victim), QByteArray("precious"));
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"tallyhour.ini", "work.tly"}));
}

// temp.tly is the save's work file and database.temp the load's.
INSTANTIATE_TEST_SUITE_P(WorkFiles, PlantedLinkTest,
                         testing::Values(PlantedLink{"SaveTemp", "temp.tly", true},
                                         PlantedLink{"LoadTemp", "database.temp", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Work files are deleted after each operation, so they can never hold a log.
TEST_F(LogDatabaseTest, WorkFileNamesAreRefusedAsLogs) {
    const QString saveWork = folder_ + QStringLiteral("temp.tly");
    const QString loadWork = folder_ + QStringLiteral("database.temp");
    writeFile(loadWork, plainLog(kOld));
    // Saving to the save's work-file name is refused and leaves no file behind.
    EXPECT_THROW(db_.scrambledSave(logOf(kNew), saveWork), InOutError);
    EXPECT_THROW(db_.scrambledLoad(table_, loadWork), InOutError);
    // Loading from the load's work-file name is refused and does not touch the file.
    EXPECT_EQ(readFile(loadWork), plainLog(kOld));
    EXPECT_FALSE(QFile::exists(saveWork));
}

// A save killed at any moment leaves either the old or the new log on disk, whole.
TEST_F(LogDatabaseTest, KilledSavesLeaveAWholeLog) {
    const QString path = folder_ + QStringLiteral("work.tly");
    // The 20000 rows make a save long enough for a kill to land in the middle of it.
    std::vector<QString> manyStarts(20000, QStringLiteral("2024-03-04 08:00:00"));
    const Table small = logOf(kOld);
    const Table large = logOf(manyStarts);
    db_.scrambledSave(small, path);
    const QByteArray smallBytes = scrambledLog(kOld);
    // Any whole log on disk must match one of these two byte strings.
    const QByteArray largeBytes = scrambledLog(manyStarts);

    for (int round = 0; round < 20; ++round) {
        // Each round forks a child and kills it after 1000 + 1500 × round microseconds, from 1 ms
        // in round 0 to 29.5 ms in round 19, so the kills fall at different points of a save.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        // The child saves the two logs in turn until it is killed.
        if (child == 0) {
            try {
                for (int i = 0;; ++i)
                    db_.scrambledSave(i % 2 == 0 ? large : small, path);
            } catch (...) {
                // _exit keeps a failing child from running on into the rest of the test or into
                // gtest's teardown.
                _exit(1);
            }
        }
        ::usleep(static_cast<useconds_t>(1000 + 1500 * round)); // kill points across the save
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // With the child reaped, the file holds whatever the kill left: the initial small log or
        // one of the child's saves.
        const QByteArray bytes = readFile(path);
        EXPECT_TRUE(bytes == smallBytes || bytes == largeBytes)
            << "round " << round << ": " << bytes.size() << " bytes";
    }

    // A save after the kills must still work and leave no work file from a killed save.
    db_.scrambledSave(small, path);
    db_.scrambledLoad(table_, path);
    EXPECT_EQ(startsOf(table_), kOldStarts);
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("temp.tly")));
}

} // namespace
