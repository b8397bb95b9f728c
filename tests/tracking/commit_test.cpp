// Commits of tracking sessions into the application usage table and its two files.
#include "tests/tracking/tracker_fixture.h"

#include "ui/grid/grid_text_file.h"

#include <QDir>

namespace {

// Reads the literal as UTF-8, so program names with non-ASCII letters keep their characters.
QString q(const char* text) {
    return QString::fromUtf8(text);
}

// A grid text file as the tracker writes it: UTF-16 little-endian with its mark, CR LF rows.
QByteArray gridFile(const char* text) {
    return support::utf16FileBytes(q(text));
}

// Every test of this fixture starts with tracking on and new-program policy 1. A program that is
// not already named in AppTrack.txt goes onto the untracked list and is never counted, so each
// test writes the tracked names it needs first.
class CommitTest : public TrackerTest {
protected:
    void SetUp() override {
        TrackerTest::SetUp();
        trackWithPolicy(1);
    }
};

// Trace: samples fall at 08:00, 08:01 and 08:02, and the clock stands at 08:03 when the commit
// runs, which gives the row's Start and End. kate appears in all three samples, so it gets 3
// minutes; firefox and gimp appear only in the last two, so each gets 2. After the commit the
// session is closed: the start text is empty, the timer is off and the indicator is hidden.
TEST_F(CommitTest, FirstCommitWritesStartEndAndTheProgramsInOrderOfFirstAppearance) {
    write("AppTrack.txt", "kate\r\nfirefox\r\ngimp\r\n");
    tracker.startUp();
    run(1, {q("kate")});
    run(2, {q("kate"), q("gimp"), q("firefox")});
    tracker.sessionSaved();

    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
    EXPECT_EQ(read("apptrack.atc"), "Start\r\nEnd\r\nkate\r\nfirefox\r\ngimp\r\n");
    EXPECT_EQ(read("apptrack.atd"), gridFile("2026-03-02 08:00:00,2026-03-02 08:03:00,3,2,2\r\n"));
    EXPECT_EQ(tracker.startText(), "");
    EXPECT_FALSE(tracker.sampling());
    EXPECT_FALSE(tracker.indicatorShown());
}

// The first session runs 08:00 to 08:02 with kate at 2 minutes. The clock then jumps 600 seconds,
// so the restarted session runs 08:12 to 08:15. The expected second row gives kate 5 minutes, the
// first run's 2 plus this run's 3, and gimp 3. gimp is a new column, so the first row gets an
// empty cell for it.
TEST_F(CommitTest, StopRestartStopGivesTwoRowsTheSecondCarryingTheFirstsMinutes) {
    write("AppTrack.txt", "kate\r\ngimp\r\n");
    tracker.startUp();
    run(2, {q("kate")});
    tracker.sessionSaved();
    clock.advance(600);
    tracker.sessionRestarted();
    run(3, {q("gimp"), q("kate")});
    tracker.sessionSaved();

    EXPECT_EQ(usageRows(), (QStringList{q("2026-03-02 08:00:00|2026-03-02 08:02:00|2|"),
                                        q("2026-03-02 08:12:00|2026-03-02 08:15:00|5|3")}));
    // The first row's new cell stays empty in the table until the files are loaded again.
    EXPECT_EQ(read("apptrack.atd"), gridFile("2026-03-02 08:00:00,2026-03-02 08:02:00,2,\r\n"
                                             "2026-03-02 08:12:00,2026-03-02 08:15:00,5,3\r\n"));
    // A second tracker on the same folder reads both files again, and the first row's empty gimp
    // cell comes back as "0".
    AppTracker next(settings, clock, format, prompts, programs, folder);
    next.startUp();
    EXPECT_EQ(next.usage().table().cell(3, 0), "0");
}

TEST_F(CommitTest, WithoutATrackedProgramNoRowIsAddedAndTheLastRowsEmptyCellsBecomeZero) {
    write("apptrack.atc", "Start\r\nEnd\r\nkate\r\ngimp\r\n");
    write("apptrack.atd", gridFile("2026-03-01 08:00:00,2026-03-01 09:00:00,60,\r\n"));
    tracker.startUp();
    // Loading fills the empty cells already; a column deleted meanwhile shows the step apart.
    tracker.usage().table().setCell(3, 0, QString());
    // Under policy 1, xterm goes onto the untracked list, so the running minutes hold no tracked
    // program and no row is added. The commit still rewrites the rows file, and that rewrite
    // stores the cleared cell as "0".
    run(2, {q("xterm")});
    tracker.sessionSaved();
    EXPECT_EQ(usageRows(), QStringList{q("2026-03-01 08:00:00|2026-03-01 09:00:00|60|0")});
    EXPECT_EQ(read("apptrack.atd"), gridFile("2026-03-01 08:00:00,2026-03-01 09:00:00,60,0\r\n"));
    // With no new program, the captions file keeps its exact bytes.
    EXPECT_EQ(read("apptrack.atc"), "Start\r\nEnd\r\nkate\r\ngimp\r\n");
}

// With an empty table and nothing tracked, the commit still writes both files: the captions file
// holds Start and End, and the rows file holds only the two-byte UTF-16 mark.
TEST_F(CommitTest, WithoutAnyRowAndWithoutAProgramTheFilesHoldOnlyTheCaptions) {
    tracker.startUp();
    run(1, {q("xterm")});
    tracker.sessionSaved();
    EXPECT_TRUE(usageRows().isEmpty());
    EXPECT_EQ(read("apptrack.atc"), "Start\r\nEnd\r\n");
    EXPECT_EQ(read("apptrack.atd"), QByteArray("\xFF\xFE", 2));
}

TEST_F(CommitTest, NoOpenTrackingSessionOrTrackingOffCommitsNothing) {
    write("AppTrack.txt", "kate\r\n");
    tracker.startUp();
    // No sample has run yet, so no tracking session is open and the commit does not create the
    // rows file.
    tracker.sessionSaved();
    EXPECT_FALSE(QFile::exists(path(q("apptrack.atd"))));

    // Here the session is open, but tracking is switched off in the settings before the commit. No
    // rows file appears, and the timer stays off.
    run(1, {q("kate")});
    settings.setBoolean(QStringLiteral("AppTrack"), false);
    tracker.sessionSaved();
    EXPECT_FALSE(QFile::exists(path(q("apptrack.atd"))));
    EXPECT_FALSE(tracker.sampling());
}

// Trace: the captions already hold Kate and kate, and AppTrack.txt names End and kate. The 2
// minutes of kate go to the exact-name column kate, and Kate gets 0. The program called End gets a
// new column after kate and does not write into the End column. The older row gets an empty cell
// for that new column.
TEST_F(CommitTest, ProgramsGoIntoTheirColumnsByExactNameAndNeverIntoStartOrEnd) {
    write("AppTrack.txt", "End\r\nkate\r\n");
    write("apptrack.atc", "Start\r\nEnd\r\nKate\r\nkate\r\n");
    write("apptrack.atd", gridFile("2026-03-01 08:00:00,2026-03-01 09:00:00,7,8\r\n"));
    tracker.startUp();
    run(2, {q("kate"), q("End")});
    tracker.sessionSaved();
    EXPECT_EQ(read("apptrack.atc"), "Start\r\nEnd\r\nKate\r\nkate\r\nEnd\r\n");
    EXPECT_EQ(usageRows(), (QStringList{q("2026-03-01 08:00:00|2026-03-01 09:00:00|7|8|"),
                                        q("2026-03-02 08:00:00|2026-03-02 08:02:00|0|2|2")}));
}

TEST_F(CommitTest, CaptionsAreWrittenBeforeTheRowsSoAFailedRowWriteStillLoads) {
    write("AppTrack.txt", "kate\r\n");
    tracker.startUp();
    run(1, {q("kate")});
    // Rows that cannot be replaced: a folder in the file's place.
    ASSERT_TRUE(QDir(folder).mkpath(q("apptrack.atd/x")));
    // The commit reports one InOutError, yet the captions file has already gained kate, because it
    // is written before the rows.
    tracker.sessionSaved();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith(q("InOutError: "))) << prompts.errors[0].toStdString();
    EXPECT_EQ(read("apptrack.atc"), "Start\r\nEnd\r\nkate\r\n");

    // Once a readable two-cell row sits in the folder's place, a fresh tracker loads it against
    // the new captions, and the kate cell reads as "0".
    ASSERT_TRUE(QDir(path(q("apptrack.atd"))).removeRecursively());
    write("apptrack.atd", gridFile("2026-03-01 08:00:00,2026-03-01 09:00:00\r\n"));
    AppTracker next(settings, clock, format, prompts, programs, folder);
    next.startUp();
    EXPECT_EQ(next.usage().table().cell(2, 0), "0");
}

// One damaged-file case: name labels the test, rows holds the exact bytes of apptrack.atd, and
// error is the class name that startUp is expected to throw.
struct DamagedFile {
    const char* name;
    QByteArray captions; // empty: no "apptrack.atc"
    QByteArray rows;
    const char* error;
};

void PrintTo(const DamagedFile& c, std::ostream* os) {
    *os << c.name;
}

class DamagedFileTest : public TrackerTest, public testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileTest, GivesTheErrorAndNoCommitOfTheRunWritesOverTheFiles) {
    const DamagedFile& damaged = GetParam();
    trackWithPolicy(0);
    if (!damaged.captions.isEmpty()) {
        write("apptrack.atc", damaged.captions);
    }
    write("apptrack.atd", damaged.rows);
    try {
        tracker.startUp();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        // If the exception is not derived from Error, the reference cast throws std::bad_cast out
        // of the catch block, and the test fails.
        EXPECT_STREQ(dynamic_cast<const Error&>(error).className(), damaged.error);
    }
    EXPECT_TRUE(tracker.sampling());
    write("AppTrack.txt", "kate\r\n");
    run(2, {q("kate")});
    tracker.sessionSaved();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith(q("UsageFileError: ")))
        << prompts.errors[0].toStdString();
    EXPECT_EQ(read("apptrack.atd"), damaged.rows);
    if (!damaged.captions.isEmpty()) {
        EXPECT_EQ(read("apptrack.atc"), damaged.captions);
    } else {
        EXPECT_FALSE(QFile::exists(path(q("apptrack.atc"))));
    }
    // The session stays open: nothing of it was committed.
    EXPECT_EQ(tracker.startText(), "2026-03-02 08:00:00");
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    testing::Values(DamagedFile{"RowWiderThanTheCaptions", "Start\r\nEnd\r\nkate\r\n",
                                gridFile("2026-03-01 08:00:00,2026-03-01 09:00:00,7,8\r\n"),
                                "GridError"},
                    DamagedFile{"RowsWithoutCaptions",
                                {},
                                gridFile("2026-03-01 08:00:00,2026-03-01 09:00:00,7\r\n"),
                                "GridError"},
                    DamagedFile{"OneCaption", "Start\r\n", gridFile(""), "UsageFileError"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder in the captions file's place makes startUp throw InOutError. The captions fall back to
// Start and End, and the later commit creates no rows file and shows exactly one error.
TEST_F(CommitTest, AnUnreadableCaptionsFileIsDamagedToo) {
    ASSERT_TRUE(QDir(folder).mkpath(q("apptrack.atc/x")));
    EXPECT_THROW(tracker.startUp(), InOutError);
    EXPECT_EQ(tracker.usage().captions(), (QStringList{q("Start"), q("End")}));
    write("AppTrack.txt", "kate\r\n");
    run(1, {q("kate")});
    tracker.sessionSaved();
    EXPECT_FALSE(QFile::exists(path(q("apptrack.atd"))));
    EXPECT_EQ(prompts.errors.size(), 1);
}

// Both an empty cell inside a row and the cells missing from a short row load as "0".
TEST_F(CommitTest, StartUpLoadsTheTableWithEveryEmptyCellZero) {
    write("apptrack.atc", "Start\r\nEnd\r\nkate\r\ngimp\r\n");
    write("apptrack.atd", gridFile("2026-03-01 08:00:00,2026-03-01 09:00:00,,5\r\n"
                                   "2026-03-01 10:00:00,2026-03-01 11:00:00\r\n"));
    tracker.startUp();
    EXPECT_EQ(usageRows(), (QStringList{q("2026-03-01 08:00:00|2026-03-01 09:00:00|0|5"),
                                        q("2026-03-01 10:00:00|2026-03-01 11:00:00|0|0")}));
}

} // namespace
