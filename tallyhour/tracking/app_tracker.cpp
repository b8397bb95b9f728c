/*
 * Samples, on each timer tick, which programs own windows and reloads the tracked and untracked
 * lists from their files. It counts a minute for each tracked program and files new ones by the
 * stored policy, asking through the view when told to. The timer and indicator are flags the view
 * reads back through show(). Working-session events pause, resume or end sampling. Ending commits
 * the counted minutes as a usage-table row and saves it, unless the usage files failed to read at
 * start.
 */
#include "tallyhour/tracking/app_tracker.h"

#include "tallyhour/recorder/settings.h"
#include "ui/error_text.h"
#include "ui/prompts.h"

#include <algorithm>

namespace {
// Until a window shows the tracker nothing is shown, and a question has no answer.
class NoView final : public TrackerView {
public:
    void showTracker() override {}
    void showUsage() override {}
    // Without a view the question has no answer, so ask() falls back to the last answer of the run
    // (false until one is given) and files the program as untracked.
    std::optional<bool> askToTrack(const QString&) override { return std::nullopt; }
};
NoView noView;

const QString kAppTrack = QStringLiteral("AppTrack");
const QString kNewAppTrack = QStringLiteral("NewAppTrack");

bool caseInsensitiveLess(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// The distinct names of a sample, sorted; of names that differ only in letter case the first
// one seen stays.
std::vector<QString> sampleList(std::vector<QString> names) {
    // A stable sort keeps names that differ only in case in the order seen, so unique keeps the
    // first: word, Excel, WORD gives Excel, word.
    std::stable_sort(names.begin(), names.end(), caseInsensitiveLess);
    names.erase(std::unique(names.begin(), names.end(),
                            [](const QString& a, const QString& b) {
                                return QString::compare(a, b, Qt::CaseInsensitive) == 0;
                            }),
                names.end());
    return names;
}
} // namespace

AppTracker::AppTracker(Settings& settings, const Clock& clock, const RegionalFormat& format,
                       Prompts& prompts, WindowPrograms& programs, QString dataFolder)
    : settings_(settings), clock_(clock), format_(format), prompts_(prompts), programs_(programs),
      folder_(std::move(dataFolder)), files_(UsageFiles::in(folder_)), view_(&noView) {
    usage_.setCaptions(UsageTable::startAndEnd());
}

void AppTracker::clearView() {
    view_ = &noView;
}

QString AppTracker::trackedFile() const {
    return folder_ + QStringLiteral("AppTrack.txt");
}

QString AppTracker::untrackedFile() const {
    return folder_ + QStringLiteral("AppNoTrack.txt");
}

bool AppTracker::trackingOn() const {
    return settings_.boolean(kAppTrack, false);
}

NewProgramPolicy AppTracker::policy() const {
    // The stored number is the enum value; an absent key reads as 2, Ask, and any number other
    // than 0 or 2 means DoNotTrack.
    switch (settings_.integer(kNewAppTrack, 2)) {
    case 0:
        return NewProgramPolicy::Track;
    case 2:
        return NewProgramPolicy::Ask;
    default:
        return NewProgramPolicy::DoNotTrack;
    }
}

void AppTracker::setPolicy(NewProgramPolicy policy) {
    settings_.setInteger(kNewAppTrack, static_cast<int>(policy));
}

void AppTracker::setTimer(bool on) {
    sampling_ = on;
    if (!on && asking_) {
        haltedWhileAsking_ = true;
    }
}

void AppTracker::show() {
    view_->showTracker();
}

void AppTracker::showUsage() {
    view_->showUsage();
}

void AppTracker::startUp() {
    setTimer(trackingOn());
    show();
    try {
        files_.load(usage_);
    } catch (const std::exception& error) {
        // Remembering the error makes every later commit of this run refuse to save over the files
        // that failed to load.
        damage_ = errorBoxText(error);
        show();
        showUsage();
        throw;
    }
    show();
    showUsage();
}

void AppTracker::sample() {
    try {
        sampleSteps();
    } catch (const std::exception& error) {
        // The error is shown here and not rethrown; the timer stops and the indicator hides.
        setTimer(false);
        indicatorShown_ = false;
        show();
        prompts_.errorBox(errorBoxText(error));
    }
}

void AppTracker::sampleSteps() {
    if (!trackingOn()) {
        return;
    }
    indicatorShown_ = true;
    // The session start is taken at its first sample and cleared by commit(), so later samples
    // keep it.
    if (startText_.isEmpty()) {
        startText_ = format_.dateTimeText(clock_.now());
    }
    const std::vector<QString> seen = sampleList(programs_.names());

    tracked_.reload(trackedFile());
    untracked_.reload(untrackedFile());
    std::vector<QString> runningList;
    for (const QString& program : seen) {
        // The untracked list is checked first, so a name on both lists is neither counted nor
        // asked about.
        if (untracked_.contains(program)) {
            continue;
        }
        if (tracked_.contains(program)) {
            runningList.push_back(program);
        } else if (!classify(program)) {
            // The session paused or stopped while the question was open: this sample's counts
            // and the other questions belong to no counted session.
            show();
            return;
        }
    }
    // Counting waits until every program is filed, so a sample cut short by a halted question
    // counts nothing.
    for (const QString& program : runningList) {
        running_.count(program);
    }
    show();
}

bool AppTracker::classify(const QString& program) {
    switch (policy()) {
    case NewProgramPolicy::Ask:
        return ask(program);
    case NewProgramPolicy::Track:
        tracked_.add(program);
        tracked_.save(trackedFile());
        break;
    case NewProgramPolicy::DoNotTrack:
        untracked_.add(program);
        untracked_.save(untrackedFile());
        break;
    }
    return true;
}

bool AppTracker::ask(const QString& program) {
    // No sample may start while the question waits in its own event loop.
    setTimer(false);
    indicatorShown_ = false;
    show();
    asking_ = true;
    haltedWhileAsking_ = false;
    std::optional<bool> answer;
    try {
        // The view's dialog runs its own event loop, during which session events may call
        // setTimer(false) and so set haltedWhileAsking_.
        answer = view_->askToTrack(program);
    } catch (...) {
        asking_ = false;
        throw;
    }
    asking_ = false;
    if (answer) {
        lastAnswer_ = *answer;
    }
    if (lastAnswer_) {
        tracked_.add(program);
        tracked_.save(trackedFile());
    } else {
        untracked_.add(program);
        untracked_.save(untrackedFile());
    }
    // A pause or a Stop while the question was open keeps the samples stopped.
    if (!haltedWhileAsking_) {
        setTimer(true);
        indicatorShown_ = true;
    }
    show();
    return !haltedWhileAsking_;
}

void AppTracker::setTracking(bool on) {
    settings_.setBoolean(kAppTrack, on);
    setTimer(on);
    indicatorShown_ = on;
    show();
    // switchedOn_ never clears, so only the first switch-on of a run samples at once; later ones
    // wait for the timer.
    if (on && !switchedOn_) {
        switchedOn_ = true;
        sample();
    }
}

void AppTracker::sessionPaused() {
    setTimer(false);
    indicatorShown_ = false;
    show();
}

void AppTracker::sessionRestarted() {
    // Clearing the halt lets a question still open across this restart turn the timer back on when
    // answered; the indicator returns at the next sample when AppTrack is on.
    haltedWhileAsking_ = false;
    setTimer(true);
    show();
}

void AppTracker::sessionSaved() {
    try {
        commit();
    } catch (const std::exception& error) {
        prompts_.errorBox(errorBoxText(error));
    }
    setTimer(false);
    indicatorShown_ = false;
    show();
}

void AppTracker::commit() {
    // With tracking off, or no sample taken since the last commit, there is no session to write.
    if (!trackingOn() || startText_.isEmpty()) {
        return;
    }
    if (!damage_.isEmpty()) {
        throw UsageFileError(QStringLiteral("The application usage files could not be read at "
                                            "start, so no session is written over them: %1")
                                 .arg(damage_)
                                 .toStdString());
    }
    Table& table = usage_.table();
    const QString end = format_.dateTimeText(clock_.now());
    int sessionRow = -1;
    // The session row is added with the first counted program only, so a session with no counts
    // adds no row; Start and End go in with it.
    auto setMinutes = [&](int column, const QString& minutes) {
        if (sessionRow < 0) {
            sessionRow = table.addRow();
            table.setCell(UsageTable::StartColumn, sessionRow, startText_);
            table.setCell(UsageTable::EndColumn, sessionRow, end);
        }
        table.setCell(column, sessionRow, minutes);
    };
    const Table& counts = running_.table();
    for (int r = 0; r < counts.rowCount(); ++r) {
        const QString program = counts.cell(RunningMinutes::ApplicationColumn, r);
        const QString minutes = counts.cell(RunningMinutes::RunningTimeColumn, r);
        bool matched = false;
        // Start and End are no programs: a program of that name gets a column of its own.
        for (int c = UsageTable::FirstProgramColumn; c < table.columnCount(); ++c) {
            if (table.column(c).header == program) {
                setMinutes(c, minutes);
                matched = true;
            }
        }
        if (!matched) {
            setMinutes(usage_.appendColumn(program), minutes);
        }
    }
    if (table.rowCount() > 0) {
        usage_.fillEmptyCells(table.rowCount() - 1);
    }
    // Cleared before the save, so a save that throws still ends the session; its row stays in the
    // table.
    startText_.clear();
    show();
    showUsage();
    files_.save(usage_);
}

void AppTracker::moveToUntracked(const QString& name) {
    if (name.isEmpty()) {
        return;
    }
    // The lists change and show before the files are saved, so a failing save still leaves the
    // display showing the move.
    untracked_.add(name);
    tracked_.remove(name);
    show();
    untracked_.save(untrackedFile());
    tracked_.save(trackedFile());
}

void AppTracker::moveToTracked(const QString& name) {
    if (name.isEmpty()) {
        return;
    }
    tracked_.add(name);
    untracked_.remove(name);
    show();
    untracked_.save(untrackedFile());
    tracked_.save(trackedFile());
}

void AppTracker::removeTracked(const QString& name) {
    if (name.isEmpty()) {
        return;
    }
    tracked_.remove(name);
    show();
    tracked_.save(trackedFile());
}

void AppTracker::removeUntracked(const QString& name) {
    if (name.isEmpty()) {
        return;
    }
    untracked_.remove(name);
    show();
    untracked_.save(untrackedFile());
}
