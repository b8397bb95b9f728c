// Samples of the desktop's programs: classifying, counting and asking.
#include "tests/tracking/tracker_fixture.h"

#include <QDir>

namespace {

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// Policy 2 would ask about a new program, but both names are already tracked, so no question is
// asked. Trace: gimp is in one sample, so it gets 1 minute. xterm is in both samples and counts 1
// per sample despite its two windows, so it gets 2.
TEST_F(TrackerTest, TwoWindowsOfOneProgramCountOneMinutePerSample) {
    trackWithPolicy(2);
    write("AppTrack.txt", "gimp\r\nxterm\r\n");
    sampleWith({q("xterm"), q("gimp"), q("xterm")});
    sampleWith({q("xterm"), q("xterm")});
    EXPECT_EQ(minutes(), (QStringList{q("gimp=1"), q("xterm=2")}));
    EXPECT_TRUE(view.asked.isEmpty());
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
}

// Trace: the list entry Firefox matches both firefox and FIREFOX, and XTERM on the untracked list
// keeps xterm from being counted. The running table keeps exact names, so firefox gets 2 minutes
// and FIREFOX gets 1 in a row of its own.
TEST_F(TrackerTest, ListsIgnoreLetterCaseButTheRunningTableMatchesExactly) {
    trackWithPolicy(2);
    write("AppTrack.txt", "Firefox\r\n");
    write("AppNoTrack.txt", "XTERM\r\n");
    sampleWith({q("firefox"), q("xterm")});
    sampleWith({q("FIREFOX")});
    sampleWith({q("firefox")});
    EXPECT_EQ(minutes(), (QStringList{q("firefox=2"), q("FIREFOX=1")}));
    EXPECT_TRUE(view.asked.isEmpty());
}

// Under policy 0, a new program is put on the tracked list, and the file is saved sorted. The
// sample that classifies a program does not count it, so minutes start with the next sample.
TEST_F(TrackerTest, ANewProgramCountsFromTheSampleAfterItsClassification) {
    trackWithPolicy(0);
    sampleWith({q("kate"), q("???")});
    EXPECT_TRUE(minutes().isEmpty());
    // A window whose process was not found goes through the policy like any program.
    EXPECT_EQ(read("AppTrack.txt"), "???\r\nkate\r\n");
    sampleWith({q("kate"), q("???")});
    EXPECT_EQ(minutes(), (QStringList{q("?\?\?=1"), q("kate=1")}));
}

// Under policy 1, new names join the untracked file in case-insensitive order with the existing
// bash. The tracked file is never created, and nothing is counted.
TEST_F(TrackerTest, PolicyOnePutsNewProgramsOnTheUntrackedList) {
    trackWithPolicy(1);
    write("AppNoTrack.txt", "bash\r\n");
    sampleWith({q("Zed"), q("vim")});
    sampleWith({q("Zed"), q("vim")});
    EXPECT_EQ(read("AppNoTrack.txt"), "bash\r\nvim\r\nZed\r\n");
    EXPECT_FALSE(QFile::exists(path(q("AppTrack.txt"))));
    EXPECT_TRUE(minutes().isEmpty());
}

// Blender and blender count as one new program, so the questions come in case-insensitive order
// and each name is asked once. Every entry of samplingWhileAsked is false, so both the timer and
// the indicator were off during each question. Both are on again afterwards. Trace of answers: yes
// puts alacritty on the tracked list, no puts Blender on the untracked list, and the closed dialog
// repeats no for zathura.
TEST_F(TrackerTest, PolicyTwoAsksOncePerNewProgramInAlphabeticalOrderWithTheTimerOff) {
    trackWithPolicy(2);
    tracker.startUp();
    ASSERT_TRUE(tracker.sampling());
    // Closing the third dialog without an answer repeats the answer before it.
    view.answers = {true, false, std::nullopt};
    sampleWith({q("zathura"), q("Blender"), q("alacritty"), q("blender"), q("zathura")});
    EXPECT_EQ(view.asked, (QStringList{q("alacritty"), q("Blender"), q("zathura")}));
    EXPECT_EQ(view.samplingWhileAsked, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(tracker.sampling());
    EXPECT_TRUE(tracker.indicatorShown());
    EXPECT_EQ(read("AppTrack.txt"), "alacritty\r\n");
    EXPECT_EQ(read("AppNoTrack.txt"), "Blender\r\nzathura\r\n");

    // Classified programs are not asked about again.
    sampleWith({q("zathura"), q("alacritty"), q("Blender")});
    EXPECT_EQ(view.asked.size(), 3);
    EXPECT_EQ(minutes(), QStringList{q("alacritty=1")});
}

// The dialog closes with no answer, and no earlier answer exists in this run to repeat, so gedit
// goes on the untracked list.
TEST_F(TrackerTest, AQuestionWithoutAnyAnswerInTheRunLeavesTheProgramUntracked) {
    trackWithPolicy(2);
    sampleWith({q("gedit")});
    EXPECT_EQ(read("AppNoTrack.txt"), "gedit\r\n");
}

// The answer still puts gedit on the tracked list, but the timer stays off until a restart turns
// it on.
TEST_F(TrackerTest, APauseWhileTheQuestionIsOpenKeepsTheTimerOffAfterIt) {
    trackWithPolicy(2);
    tracker.startUp();
    view.answers = {true};
    view.whileAsking = [this] { tracker.sessionPaused(); };
    sampleWith({q("gedit")});
    EXPECT_FALSE(tracker.sampling());
    EXPECT_EQ(read("AppTrack.txt"), "gedit\r\n");
    tracker.sessionRestarted();
    EXPECT_TRUE(tracker.sampling());
}

// Only gedit is asked about: vim is never asked, and kate, though tracked, is not counted. The
// answer given before the stop is still saved.
TEST_F(TrackerTest, AStopWhileTheQuestionIsOpenEndsThatSample) {
    trackWithPolicy(2);
    write("AppTrack.txt", "kate\r\n");
    tracker.startUp();
    view.answers = {true, true};
    // The sample's counts and further questions would belong to no counted session.
    view.whileAsking = [this] { tracker.sessionPaused(); };
    sampleWith({q("gedit"), q("kate"), q("vim")});
    EXPECT_EQ(view.asked, QStringList{q("gedit")});
    EXPECT_TRUE(minutes().isEmpty());
    EXPECT_EQ(read("AppTrack.txt"), "gedit\r\nkate\r\n");
}

// The session start is the clock at the first sample, 08:00. A sample a minute later leaves that
// start as it was.
TEST_F(TrackerTest, TheFirstSampleOpensTheTrackingSessionAndShowsTheIndicator) {
    trackWithPolicy(0);
    EXPECT_EQ(tracker.startText(), "");
    sampleWith({q("kate")});
    EXPECT_EQ(tracker.startText(), "2026-03-02 08:00:00");
    EXPECT_TRUE(tracker.indicatorShown());
    clock.advance(60);
    sampleWith({q("kate")});
    EXPECT_EQ(tracker.startText(), "2026-03-02 08:00:00");
}

TEST_F(TrackerTest, WithTrackingOffASampleTouchesNothing) {
    settings.setInteger(QStringLiteral("NewAppTrack"), 0);
    sampleWith({q("kate")});
    EXPECT_EQ(tracker.startText(), "");
    EXPECT_FALSE(tracker.indicatorShown());
    EXPECT_FALSE(QFile::exists(path(q("AppTrack.txt"))));
    EXPECT_TRUE(minutes().isEmpty());
}

// Declared first so that SampleError's arrange function can take the fixture by reference.
class SampleErrorTest;

// One error case: arrange breaks something after startUp, and errorStart is the expected start of
// the single error shown.
struct SampleError {
    const char* name;
    std::function<void(SampleErrorTest&)> arrange;
    const char* errorStart;
};

void PrintTo(const SampleError& c, std::ostream* os) {
    *os << c.name;
}

class SampleErrorTest : public TrackerTest, public testing::WithParamInterface<SampleError> {
public:
    // A folder at the list file's path makes reading that list fail.
    void makeFolder(const char* name) { ASSERT_TRUE(QDir(folder).mkpath(q(name))); }
    // Policy 2 makes the new programs lead to a question, and the scripted dialog throws when it
    // is asked.
    void askingFails() {
        settings.setInteger(QStringLiteral("NewAppTrack"), 2);
        view.whileAsking = [] { throw std::runtime_error("The dialog could not be shown"); };
    }
};

// kate and gimp are both new, so the sample must read the lists and, under policy 2, ask about
// them; each case breaks one of those steps.
TEST_P(SampleErrorTest, TurnsTheTimerOffHidesTheIndicatorAndShowsTheError) {
    trackWithPolicy(0);
    tracker.startUp();
    GetParam().arrange(*this);
    sampleWith({q("kate"), q("gimp")});
    EXPECT_FALSE(tracker.sampling());
    EXPECT_FALSE(tracker.indicatorShown());
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith(q(GetParam().errorStart)))
        << prompts.errors[0].toStdString();
    // Tracking resumes when the timer is turned on again.
    tracker.sessionRestarted();
    EXPECT_TRUE(tracker.sampling());
}

// The dialog case expects the exception's own message with no class prefix, unlike the two
// InOutError cases.
INSTANTIATE_TEST_SUITE_P(
    Errors, SampleErrorTest,
    testing::Values(SampleError{"UnreadableTrackedList",
                                [](SampleErrorTest& t) { t.makeFolder("AppTrack.txt/x"); },
                                "InOutError: "},
                    SampleError{"UnreadableUntrackedList",
                                [](SampleErrorTest& t) { t.makeFolder("AppNoTrack.txt/x"); },
                                "InOutError: "},
                    SampleError{"FailingDialog", [](SampleErrorTest& t) { t.askingFails(); },
                                "The dialog could not be shown"}),
    [](const auto& info) { return std::string(info.param.name); });

// A pause hides the indicator as well as stopping the timer. A restart turns the timer back on.
TEST_F(TrackerTest, PauseAndRestartTurnTheTimerOffAndOn) {
    trackWithPolicy(0);
    tracker.startUp();
    sampleWith({q("kate")});
    tracker.sessionPaused();
    EXPECT_FALSE(tracker.sampling());
    EXPECT_FALSE(tracker.indicatorShown());
    tracker.sessionRestarted();
    EXPECT_TRUE(tracker.sampling());
    // The tracking session stays open over the pause.
    EXPECT_EQ(tracker.startText(), "2026-03-02 08:00:00");
}

// Trace: switching tracking on stores "1" and samples at once, so kate gets 1 minute and the
// indicator shows. Switching off stores "0" and hides the indicator. A second switch-on in the
// same run starts the timer but takes no immediate sample, so kate stays at 1.
TEST_F(TrackerTest, TheFirstSwitchOnOfTheRunSamplesAtOnce) {
    settings.setInteger(QStringLiteral("NewAppTrack"), 0);
    write("AppTrack.txt", "kate\r\n");
    programs.windows = {q("kate")};
    tracker.setTracking(true);
    EXPECT_EQ(settings.text(q("AppTrack")), "1");
    EXPECT_TRUE(tracker.sampling());
    EXPECT_TRUE(tracker.indicatorShown());
    EXPECT_EQ(minutes(), QStringList{q("kate=1")});

    tracker.setTracking(false);
    EXPECT_FALSE(tracker.sampling());
    EXPECT_FALSE(tracker.indicatorShown());
    EXPECT_EQ(settings.text(q("AppTrack")), "0");
    tracker.setTracking(true);
    EXPECT_TRUE(tracker.sampling());
    EXPECT_EQ(minutes(), QStringList{q("kate=1")});
}

// startUp follows the stored AppTrack value. Calling it a second time after the setting changes
// turns the timer on.
TEST_F(TrackerTest, StartUpRunsTheTimerAsTheSettingSays) {
    tracker.startUp();
    EXPECT_FALSE(tracker.sampling());
    settings.setBoolean(QStringLiteral("AppTrack"), true);
    tracker.startUp();
    EXPECT_TRUE(tracker.sampling());
    // The indicator waits for the first sample.
    EXPECT_FALSE(tracker.indicatorShown());
}

// sampleWith with no windows makes the tracker read both list files before the moves.
TEST_F(TrackerTest, MovingAndDeletingNamesSavesBothLists) {
    trackWithPolicy(0);
    write("AppTrack.txt", "gimp\r\nkate\r\n");
    write("AppNoTrack.txt", "KATE\r\nvim\r\n");
    sampleWith({});
    // Already on the untracked list in another spelling: only removed from the tracked one.
    tracker.moveToUntracked(q("kate"));
    EXPECT_EQ(read("AppTrack.txt"), "gimp\r\n");
    EXPECT_EQ(read("AppNoTrack.txt"), "KATE\r\nvim\r\n");
    tracker.moveToTracked(q("vim"));
    EXPECT_EQ(read("AppTrack.txt"), "gimp\r\nvim\r\n");
    EXPECT_EQ(read("AppNoTrack.txt"), "KATE\r\n");
    tracker.removeUntracked(q("KATE"));
    EXPECT_EQ(read("AppNoTrack.txt"), "");
    tracker.removeTracked(q("gimp"));
    EXPECT_EQ(read("AppTrack.txt"), "vim\r\n");
    // Nothing selected: nothing happens.
    tracker.moveToTracked(QString());
    tracker.removeTracked(QString());
    EXPECT_EQ(read("AppTrack.txt"), "vim\r\n");
}

} // namespace
