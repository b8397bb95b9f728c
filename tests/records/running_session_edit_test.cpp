/*
 * Tests editRunningSession, which moves the running session's restart to a new moment and stores a
 * comment. Each EditCase loads the recorder fields and the ReminderMode setting, applies the edit,
 * and checks which fields moved. The last test runs the recorder on the fixture's fake clock to
 * show the running time counts from the edited restart.
 */
#include "tallyhour/records/running_session_edit.h"
#include "tests/records/records_fixture.h"

#include <ostream>

namespace records_test {
namespace {

// One edit: the field texts before it, the ReminderMode value, the new restart text, and the
// started and end time expected after it; restart always ends up as newTime.
struct EditCase {
    const char* name;
    const char* restart;
    const char* pauseno;
    int reminderMode;
    const char* endtime;
    const char* newTime;
    const char* startedAfter;
    const char* endtimeAfter;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class RunningSessionEditTest : public RecordsFixture,
                               public testing::WithParamInterface<EditCase> {};

// The session started at 08:00 with half an hour of breaks; the daily limit is the default 8 h.
TEST_P(RunningSessionEditTest, MovesTheRestartAndTheStartOnlyBeforeAnyPause) {
    const EditCase& c = GetParam();
    core_->settings().setInteger(QStringLiteral("ReminderMode"), c.reminderMode);
    SessionFields& f = core_->recorder().fields();
    f.started = QStringLiteral("2026-03-02 08:00:00");
    f.restart = QString::fromLatin1(c.restart);
    f.pauseno = QString::fromLatin1(c.pauseno);
    f.breaktime = QStringLiteral("00:30:00");
    f.endtime = QString::fromLatin1(c.endtime);
    // Set beforehand so the check below can see the edit, with false as its last argument, clear
    // it.
    f.modified = true;

    editRunningSession(*core_, QString::fromLatin1(c.newTime), QStringLiteral("review"), false);

    // started follows the new time only in BeforeAnyPause, where restart equals started and
    // pauseno is "0"; after a pause, or once restart differs from started, it stays at 08:00.
    EXPECT_EQ(f.started, c.startedAfter);
    EXPECT_EQ(f.restart, c.newTime);
    EXPECT_EQ(f.comment, "review");
    EXPECT_FALSE(f.modified) << "OK without a change clears the mark";
    EXPECT_EQ(core_->settings().text(QStringLiteral("PreSave")), c.newTime);
    // In BeforeAnyPause the start moves an hour earlier, so 16:30 (08:00 plus 8 h plus 30 min of
    // breaks) becomes 15:30; "n/a" stays "n/a", and an unparsable new time keeps the end time.
    EXPECT_EQ(f.endtime, c.endtimeAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunningSessionEditTest,
    testing::Values(EditCase{"BeforeAnyPause", "2026-03-02 08:00:00", "0", 1, "2026-03-02 16:30:00",
                             "2026-03-02 07:00:00", "2026-03-02 07:00:00", "2026-03-02 15:30:00"},
                    EditCase{"AfterAPause", "2026-03-02 08:00:00", "1", 1, "2026-03-02 16:30:00",
                             "2026-03-02 07:00:00", "2026-03-02 08:00:00", "2026-03-02 16:30:00"},
                    EditCase{"AfterARestart", "2026-03-02 10:00:00", "0", 2, "2026-03-02 16:30:00",
                             "2026-03-02 09:00:00", "2026-03-02 08:00:00", "2026-03-02 16:30:00"},
                    EditCase{"ReminderModeOff", "2026-03-02 08:00:00", "0", 0, "n/a",
                             "2026-03-02 07:00:00", "2026-03-02 07:00:00", "n/a"},
                    EditCase{"EndTimeNotShown", "2026-03-02 08:00:00", "0", 1, "n/a",
                             "2026-03-02 07:00:00", "2026-03-02 07:00:00", "n/a"},
                    EditCase{"UnparsableTimeKeepsTheEndTime", "2026-03-02 08:00:00", "0", 1,
                             "2026-03-02 16:30:00", "seven", "seven", "2026-03-02 16:30:00"}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(RecordsFixture, TheSessionCountsOnFromTheEditedRestart) {
    SessionRecorder& recorder = core_->recorder();
    recorder.setDefaults();
    recorder.startTicking();
    clock_.advance(600);
    editRunningSession(*core_, QStringLiteral("2026-03-02 07:00:00"), QString(), true);
    recorder.tick();
    // 01:10:00 is the span from the edited 07:00:00 restart to the clock after the 600-second
    // advance.
    EXPECT_EQ(recorder.fields().currentruntime, "01:10:00");
    // With true as the last argument the session stays marked modified.
    EXPECT_TRUE(recorder.fields().modified);
    EXPECT_TRUE(prompts_.errors.isEmpty());
}

} // namespace
} // namespace records_test
