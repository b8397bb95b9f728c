#pragma once

#include "tallyhour/recorder/settings.h"
#include "tallyhour/tracking/app_tracker.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_window_programs.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/table_rows.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

// Records what the tracker shows and answers its questions from a script; a question beyond the
// script is closed without an answer.
class FakeTrackerView final : public TrackerView {
public:
    explicit FakeTrackerView(const AppTracker& tracker) : tracker_(tracker) {}
    void showTracker() override {}
    void showUsage() override {}
    std::optional<bool> askToTrack(const QString& program) override {
        asked.append(program);
        samplingWhileAsked.push_back(tracker_.sampling() || tracker_.indicatorShown());
        if (whileAsking) {
            whileAsking();
        }
        if (answers.empty()) {
            return std::nullopt;
        }
        const std::optional<bool> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::optional<bool>> answers;
    QStringList asked;
    // Whether the timer or the indicator was on while each question was open.
    std::vector<bool> samplingWhileAsked;
    std::function<void()> whileAsking;

private:
    const AppTracker& tracker_;
};

// A tracker on a private data folder with a fake clock, fake windows and scripted prompts; the
// clock stands on Monday 2 March 2026, 08:00.
class TrackerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        tracker.setView(view);
    }

    QString path(const QString& name) const { return folder + name; }
    void write(const char* name, const QByteArray& bytes) const {
        support::writeFileBytes(path(QString::fromLatin1(name)), bytes);
    }
    QByteArray read(const char* name) const {
        return support::readFileBytes(path(QString::fromLatin1(name)));
    }
    void setting(const char* key, const QString& value) {
        settings.setText(QString::fromLatin1(key), value);
    }
    // Tracking on, with the given policy for new programs.
    void trackWithPolicy(int policy) {
        settings.setBoolean(QStringLiteral("AppTrack"), true);
        settings.setInteger(QStringLiteral("NewAppTrack"), policy);
    }
    void sampleWith(std::vector<QString> windows) {
        programs.windows = std::move(windows);
        tracker.sample();
    }
    // One sample a minute for `count` minutes.
    void run(int count, const std::vector<QString>& windows) {
        for (int i = 0; i < count; ++i) {
            sampleWith(windows);
            clock.advance(60);
        }
    }
    // The running-minutes table as "name=minutes" lines.
    QStringList minutes() const {
        QStringList lines;
        const Table& t = tracker.runningMinutes().table();
        for (int r = 0; r < t.rowCount(); ++r) {
            lines.append(t.cell(0, r) + u'=' + t.cell(1, r));
        }
        return lines;
    }
    // The usage table's rows, cells joined by "|".
    QStringList usageRows() const { return support::joinedRows(tracker.usage().table()); }

    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    RegionalFormat format{QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")};
    Settings settings{folder + QStringLiteral("tallyhour.ini"), format};
    support::FakeClock clock;
    support::ScriptedPrompts prompts;
    support::FakeWindowPrograms programs;
    AppTracker tracker{settings, clock, format, prompts, programs, folder};
    FakeTrackerView view{tracker};
};
