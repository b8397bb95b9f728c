// The application tracker's window, its "New Application Detected" dialog and the tracker as the
// main window drives it: start step, pause, restart and stop.
#include "tests/windows/window_fixture.h"

#include "tallyhour/windows/app_chart.h"
#include "tallyhour/windows/appfrm.h"
#include "tallyhour/windows/newappfrm.h"
#include "tests/support/fake_window_programs.h"
#include "tests/support/file_bytes.h"
#include "tests/support/table_rows.h"
#include "ui/export_window.h"
#include "ui/grid_view.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <functional>

namespace {

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// Grid files are stored as UTF-16, so test rows go through the same encoding.
QByteArray gridFile(const char* text) {
    return support::utf16FileBytes(q(text));
}

class AppTrackerWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Keeps a raw pointer to the fake desktop, so tests can set its open windows after
        // ownership moves to the window set.
        auto fake = std::make_unique<support::FakeWindowPrograms>();
        desktop = fake.get();
        windows.windowPrograms = std::move(fake);
    }
    // Each test's settings go under a [Settings] header with CRLF line ends.
    void settings(const char* lines) {
        writeFile(q("tallyhour.ini"), QByteArray("[Settings]\r\n") + lines);
    }

    Tappfrm& app() const { return *windows.appfrm; }
    template <class T> T& in(QWidget& window, const char* name) const {
        return controlOf<T>(window, name);
    }
    template <class T> T& in(const char* name) const { return in<T>(app(), name); }
    // The tracker's indicator on the main window counts as shown while it is not hidden.
    bool indicatorShown() const { return !control<QLabel>("apptrack1")->isHidden(); }
    QStringList listed(const char* list) const {
        QStringList names;
        for (int i = 0; i < in<QListWidget>(list).count(); ++i) {
            names.append(in<QListWidget>(list).item(i)->text());
        }
        return names;
    }
    void select(const char* list, const char* name) {
        auto& widget = in<QListWidget>(list);
        // findItems(...).value(0) is null when no item matches, which leaves no current item.
        widget.setCurrentItem(widget.findItems(q(name), Qt::MatchExactly).value(0));
    }
    // A grid's table as rows of cells joined by "|".
    QStringList rows(const char* grid) const {
        return support::joinedRows(in<GridView>(grid).gridModel()->table());
    }
    // The radio buttons in the policy group, in order. Their index equals the NewAppTrack value, 0
    // to 2, as the tests check in both directions.
    QRadioButton* policyItem(int index) const {
        return in<QGroupBox>("newapplist").findChildren<QRadioButton*>().value(index);
    }
    QString read(const char* name) const { return q(support::readFileBytes(path(q(name)))); }

    // Answers the "New Application Detected" dialogs of one call with the acts in turn, each run
    // once the dialog shows. A dialog left waiting is closed as a failure, so that no test hangs.
    void answerDialogs(std::deque<std::function<void(Tnewappfrm&)>> acts) {
        // The dialog runs its own modal loop inside the tracker's tick, so a 5 ms poll timer owned
        // by the tracker window answers it. For each visible dialog it records the name asked and
        // whether sampling or the indicator was on, then runs the next act. The deadline counts
        // from this call.
        auto* poll = new QTimer(&app());
        const QDeadlineTimer deadline(10000);
        // `acts` is copied into the mutable lambda, so each tick pops from the lambda's own queue.
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, deadline, acts]() mutable {
            Tnewappfrm& dialog = *windows.newappfrm;
            if (deadline.hasExpired()) {
                ADD_FAILURE() << acts.size() << " dialogs never came";
                dialog.hide();
                poll->deleteLater();
                return;
            }
            if (!dialog.isVisible() || acts.empty()) {
                return;
            }
            asked.append(in<QLineEdit>(dialog, "appname").text());
            // Recorded before the act runs, so it shows the state while the question is open.
            samplingWhileAsked.push_back(app().sampling() || indicatorShown());
            auto act = std::move(acts.front());
            acts.pop_front();
            act(dialog);
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog.hide();
            }
            if (acts.empty()) {
                // The timer deletes itself once the last act has run, or when the deadline passes.
                poll->deleteLater();
            }
        });
        poll->start(5);
    }

    support::FakeWindowPrograms* desktop = nullptr;
    QStringList asked;
    std::vector<bool> samplingWhileAsked;
};

TEST_F(AppTrackerWindowTest, TheStartStepRunsTheTimerWhichFollowsPauseRestartAndSavingStops) {
    settings("AppTrack=1\r\nNewAppTrack=0\r\n");
    writeFile(q("AppTrack.txt"), "kate\r\n");
    // kate shows two windows and gimp one. Only kate is tracked at first; gimp is in the tracked
    // list after the first tick under policy 0.
    desktop->windows = {q("kate"), q("gimp"), q("kate")};
    Tmainfrm& w = create();
    EXPECT_FALSE(app().sampling());
    w.starterTimer();
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
    EXPECT_TRUE(app().sampling());
    EXPECT_FALSE(indicatorShown());

    // One tick: kate reads 1 even though two of its windows are open, the indicator appears and
    // the session start is set.
    app().apptimerTimer();
    EXPECT_TRUE(indicatorShown());
    EXPECT_EQ(rows("appgrid"), QStringList{q("kate|1")});
    EXPECT_EQ(listed("tracklist"), (QStringList{q("gimp"), q("kate")}));
    EXPECT_EQ(in<QLineEdit>("stdate").text(), "2026-03-02 08:00:00");

    w.pausebtnClick();
    EXPECT_FALSE(app().sampling());
    EXPECT_FALSE(indicatorShown());
    w.restartbtnClick();
    EXPECT_TRUE(app().sampling());

    // A Stop that saves nothing commits nothing and leaves the timer as it was.
    control<QCheckBox>("nosaving")->setChecked(true);
    // With "nosaving" set, Stop writes no usage file and sampling goes on.
    w.stopbtnClick();
    EXPECT_FALSE(QFile::exists(path(q("apptrack.atd"))));
    EXPECT_TRUE(app().sampling());
    control<QCheckBox>("nosaving")->setChecked(false);
    w.restartbtnClick();
    // Two 60-second steps around one more tick make a two-minute session. The saved row holds kate
    // 2 and gimp 1, and gimp becomes the fourth caption.
    clock.advance(60);
    app().apptimerTimer();
    clock.advance(60);
    w.stopbtnClick();
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
    EXPECT_FALSE(app().sampling());
    EXPECT_FALSE(indicatorShown());
    EXPECT_EQ(read("apptrack.atc"), "Start\r\nEnd\r\nkate\r\ngimp\r\n");
    EXPECT_EQ(rows("appdbgrid"), QStringList{q("2026-03-02 08:00:00|2026-03-02 08:02:00|2|1")});
    EXPECT_EQ(in<GridView>("appdbgrid").model()->headerData(3, Qt::Horizontal).toString(), "gimp");
    // Stop clears the session start.
    EXPECT_EQ(in<QLineEdit>("stdate").text(), "");
}

TEST_F(AppTrackerWindowTest, TheFirstOpeningWithTrackingOnTicksTheSwitchAndSamplesAtOnce) {
    settings("AppTrack=1\r\nNewAppTrack=0\r\n");
    writeFile(q("AppTrack.txt"), "kate\r\n");
    desktop->windows = {q("kate")};
    create();
    // The first prepare() with AppTrack=1 ticks the switch and samples at once. The date range
    // ends on the clock's day and begins 31 days earlier.
    app().prepare();
    EXPECT_TRUE(in<QCheckBox>("enablecheckbox").isChecked());
    EXPECT_TRUE(app().sampling());
    EXPECT_TRUE(indicatorShown());
    EXPECT_EQ(rows("appgrid"), QStringList{q("kate|1")});
    EXPECT_TRUE(policyItem(0)->isChecked());
    EXPECT_EQ(in<QDateEdit>("startdate").date(), QDate(2026, 1, 30));
    EXPECT_EQ(in<QDateEdit>("enddate").date(), QDate(2026, 3, 2));

    // Later openings show the state without sampling again.
    app().prepare();
    EXPECT_EQ(rows("appgrid"), QStringList{q("kate|1")});
    // Unticking stops sampling and writes AppTrack=0 to the settings.
    in<QCheckBox>("enablecheckbox").click();
    EXPECT_FALSE(app().sampling());
    EXPECT_FALSE(indicatorShown());
    EXPECT_EQ(core->settings().text(q("AppTrack")), "0");
}

TEST_F(AppTrackerWindowTest, NewProgramsAreAskedAboutOneAtATimeInAlphabeticalOrder) {
    settings("AppTrack=1\r\nNewAppTrack=2\r\n");
    desktop->windows = {q("zed"), q("Alpha"), q("mutt")};
    Tmainfrm& w = create();
    w.starterTimer();
    // Three new programs queue three dialogs. The third is rejected, yet zed still lands in the
    // untracked list because the "no" before it counts.
    answerDialogs({[](Tnewappfrm& d) { d.findChild<QPushButton*>(q("trackbtn"))->click(); },
                   [](Tnewappfrm& d) { d.findChild<QPushButton*>(q("notrackbtn"))->click(); },
                   // Closed without an answer: the answer before it counts.
                   [](Tnewappfrm& d) { d.reject(); }});
    app().apptimerTimer();
    EXPECT_EQ(asked, (QStringList{q("Alpha"), q("mutt"), q("zed")}));
    // Sampling and the indicator are off while every question is open, and they come back after
    // the last one.
    EXPECT_EQ(samplingWhileAsked, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(app().sampling());
    EXPECT_TRUE(indicatorShown());
    EXPECT_EQ(read("AppTrack.txt"), "Alpha\r\n");
    EXPECT_EQ(read("AppNoTrack.txt"), "mutt\r\nzed\r\n");
    EXPECT_EQ(windows.newappfrm->windowTitle(), "New Application Detected");
    EXPECT_TRUE(windows.newappfrm->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(AppTrackerWindowTest, ListsAndThePolicyChangeThroughTheControls) {
    settings("AppTrack=1\r\nNewAppTrack=2\r\n");
    writeFile(q("AppTrack.txt"), "gimp\r\nkate\r\n");
    writeFile(q("AppNoTrack.txt"), "vim\r\n");
    Tmainfrm& w = create();
    w.starterTimer();
    app().prepare();
    EXPECT_TRUE(policyItem(2)->isChecked());
    EXPECT_EQ(listed("tracklist"), (QStringList{q("gimp"), q("kate")}));

    select("tracklist", "kate");
    // Moves are written to both files at once, each kept in alphabetical order.
    in<QPushButton>("notrackbtn").click();
    EXPECT_EQ(read("AppTrack.txt"), "gimp\r\n");
    EXPECT_EQ(read("AppNoTrack.txt"), "kate\r\nvim\r\n");
    EXPECT_EQ(listed("notracklist"), (QStringList{q("kate"), q("vim")}));
    select("notracklist", "vim");
    in<QPushButton>("trackbtn").click();
    EXPECT_EQ(read("AppTrack.txt"), "gimp\r\nvim\r\n");
    select("notracklist", "kate");
    // Both delete actions remove the selected name from its file.
    in<QAction>("DeleteUntracked1").trigger();
    EXPECT_EQ(read("AppNoTrack.txt"), "");
    select("tracklist", "gimp");
    in<QAction>("DeleteTracked1").trigger();
    EXPECT_EQ(listed("tracklist"), QStringList{q("vim")});
    // Nothing selected: nothing moves.
    in<QListWidget>("tracklist").clearSelection();
    in<QPushButton>("notrackbtn").click();
    EXPECT_EQ(read("AppTrack.txt"), "vim\r\n");

    // Clicking the second policy button writes NewAppTrack=1.
    policyItem(1)->click();
    EXPECT_EQ(core->settings().integer(q("NewAppTrack"), 2), 1);
}

class UsageWindowTest : public AppTrackerWindowTest {
protected:
    void SetUp() override {
        AppTrackerWindowTest::SetUp();
        // Captions are Start, End and three programs. The four sessions are: one starting the day
        // before the range used below, two inside it (one with an empty gimp cell), and one ending
        // a minute past the range.
        writeFile(q("apptrack.atc"), "Start\r\nEnd\r\nkate\r\ngimp\r\nvim\r\n");
        writeFile(q("apptrack.atd"),
                  gridFile("2026-02-28 23:00:00,2026-03-01 01:00:00,500,500,500\r\n"
                           "2026-03-02 08:00:00,2026-03-02 16:00:00,120,30,240\r\n"
                           "2026-03-31 22:00:00,2026-04-01,10,,50\r\n"
                           "2026-03-31 22:00:00,2026-04-01 00:01:00,700,700,700\r\n"));
        create().starterTimer();
        app().prepare();
    }
    QStringList chart() const {
        QStringList bars;
        const auto& chart = in<AppChart>("Chart1");
        for (int i = 0; i < chart.programs().size(); ++i) {
            bars.append(chart.programs()[i] + u'=' + QString::number(chart.values()[i]));
        }
        return bars;
    }
    // Sets the range to one month and redraws the chart.
    void chartMarch() {
        in<QDateEdit>("startdate").setDate(QDate(2026, 3, 1));
        in<QDateEdit>("enddate").setDate(QDate(2026, 3, 31));
        in<QPushButton>("TntSpeedButton2").click();
    }
    void currentCell(int column) {
        auto& grid = in<GridView>("appdbgrid");
        grid.setCurrentIndex(grid.model()->index(0, column));
    }
};

// Only sessions inside the range count: kate 120+10, gimp 30 plus an empty cell, vim 240+50. The
// session that starts a day early and the one ending a minute after midnight are left out, though
// an end at the bare next day is kept. Pareto then sorts by value, largest first.
TEST_F(UsageWindowTest, TheChartSumsTheSessionsOfTheRangeAndParetoSortsThem) {
    chartMarch();
    EXPECT_EQ(chart(), (QStringList{q("kate=130"), q("gimp=30"), q("vim=290")}));
    EXPECT_EQ(rows("repgrid"), (QStringList{q("kate|130"), q("gimp|30"), q("vim|290")}));
    EXPECT_EQ(in<AppChart>("Chart1").leftAxisTitle(), "Minutes");
    in<QAction>("MakePareto1").trigger();
    EXPECT_EQ(chart(), (QStringList{q("vim=290"), q("kate=130"), q("gimp=30")}));
    EXPECT_EQ(rows("repgrid"), (QStringList{q("vim|290"), q("kate|130"), q("gimp|30")}));
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(UsageWindowTest, RowsAndProgramColumnsCanBeDeletedButNeverStartOrEnd) {
    // Columns 0 and 1 are Start and End; the delete refuses both, and all five columns stay.
    for (const int column : {0, 1}) {
        currentCell(column);
        in<QAction>("DeleteColumn1").trigger();
    }
    EXPECT_EQ(app().tracker().usage().columnCount(), 5);
    // Column 3 is gimp, which is removed from both the usage table and the grid.
    currentCell(3);
    in<QAction>("DeleteColumn1").trigger();
    EXPECT_EQ(app().tracker().usage().captions(),
              (QStringList{q("Start"), q("End"), q("kate"), q("vim")}));
    EXPECT_EQ(in<GridView>("appdbgrid").model()->columnCount(), 4);

    currentCell(0);
    // The first "Are you sure ?" is answered no and the second yes, so only the second delete
    // removes a row.
    prompts.answers = {false, true};
    in<QAction>("DeleteRow1").trigger();
    EXPECT_EQ(rows("appdbgrid").size(), 4);
    in<QAction>("DeleteRow1").trigger();
    EXPECT_EQ(rows("appdbgrid").size(), 3);
    EXPECT_EQ(prompts.questions, (QStringList{q("Are you sure ?"), q("Are you sure ?")}));
    // Neither deletion reaches the files before the next commit.
    EXPECT_EQ(read("apptrack.atc"), "Start\r\nEnd\r\nkate\r\ngimp\r\nvim\r\n");

    // The grid's layout goes to appdbgrid.ini, which is expected to hold a TASK entry.
    in<QAction>("SaveTableConfiguration1").trigger();
    EXPECT_TRUE(read("appdbgrid.ini").contains(q("TASK"))) << read("appdbgrid.ini").toStdString();
}

TEST_F(UsageWindowTest, ExportHandsTheCaptionsAsFieldNamesAndEveryRowAsARecord) {
    QObject scope;
    // The export window is modal, so this zero-delay timer runs inside its loop, picks the
    // clipboard format and presses export. The QObject scope drops the timer if the test ends
    // first.
    QTimer::singleShot(0, &scope, [] {
        auto* window = dynamic_cast<ExportWindow*>(QApplication::activeModalWidget());
        if (window == nullptr) {
            ADD_FAILURE() << "no selection window";
            return;
        }
        window->setFormat(ExportFormat::Clipboard);
        window->findChild<QPushButton*>(q("exportButton"))->click();
        if (window->isVisible()) {
            ADD_FAILURE() << "the selection window stayed open";
            window->reject();
        }
    });
    in<QAction>("Export1").trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    // A header line of the captions, then one tab-separated line per session.
    ASSERT_EQ(lines.size(), 5) << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(lines[0].trimmed(), "Start\tEnd\tkate\tgimp\tvim");
    EXPECT_EQ(lines[1].trimmed(), "2026-02-28 23:00:00\t2026-03-01 01:00:00\t500\t500\t500");
}

TEST_F(AppTrackerWindowTest, ACellThatIsNoNumberStopsTheChartWithTheDefaultErrorBox) {
    writeFile(q("apptrack.atc"), "Start\r\nEnd\r\nkate\r\n");
    // The only program cell holds text, not a number.
    writeFile(q("apptrack.atd"), gridFile("2026-03-02 08:00:00,2026-03-02 16:00:00,lots\r\n"));
    create().starterTimer();
    app().prepare();
    in<QPushButton>("TntSpeedButton2").click();
    ASSERT_EQ(prompts.errors.size(), 1);
    // The default conversion error text is shown once, and neither the chart nor the report is
    // filled.
    EXPECT_EQ(prompts.errors[0], "'lots' is not a valid integer value");
    EXPECT_TRUE(in<AppChart>("Chart1").values().isEmpty());
    EXPECT_TRUE(rows("repgrid").isEmpty());
}

TEST_F(AppTrackerWindowTest, ADamagedUsageFileIsToldAtStartAndStaysOnDisk) {
    // Four cells per row against three captions, so the file does not fit its captions.
    const QByteArray rows = gridFile("2026-03-01 08:00:00,2026-03-01 09:00:00,7,8\r\n");
    writeFile(q("apptrack.atc"), "Start\r\nEnd\r\nkate\r\n");
    writeFile(q("apptrack.atd"), rows);
    Tmainfrm& w = create();
    w.starterTimer();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith(q("GridError: "))) << prompts.errors[0].toStdString();
    // The rest of the start goes on.
    EXPECT_TRUE(core->startLog().lines().last().startsWith(q("logs.third.save --> ")));
    // The damaged file is left byte for byte as it was.
    EXPECT_EQ(support::readFileBytes(path(q("apptrack.atd"))), rows);
}

} // namespace
