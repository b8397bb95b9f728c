// One sample of the application tracker on a busy desktop: 200 top-level windows owned by 200 of
// 500 running processes, named through a process table of 500 entries, against tracked and
// untracked lists that know every program; and the fallback without an X display, which names
// all 500 processes. Run through scripts/bench.sh.
#include "platform/window_programs.h"
#include "tallyhour/recorder/settings.h"
#include "tallyhour/tracking/app_tracker.h"
#include "ui/prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int kProcesses = 500;
constexpr int kWindows = 200;
constexpr int kPrograms = 40;
constexpr qint64 kFirstPid = 1000;

class SilentPrompts : public Prompts {
public:
    bool question(const QString&) override { return false; }
    void notice(const QString&) override {}
    void errorBox(const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        std::abort();
    }
};

class StillClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 2), QTime(8, 0)); }
};

class FixedWindows final : public WindowProcesses {
public:
    explicit FixedWindows(std::optional<std::vector<qint64>> pids) : pids_(std::move(pids)) {}
    std::optional<std::vector<qint64>> processIds() override { return pids_; }

private:
    std::optional<std::vector<qint64>> pids_;
};

QString programName(int process) {
    return QStringLiteral("program-%1").arg((process * 7) % kPrograms);
}

// A process table of 500 processes in a temporary folder, as /proc shows them: an "exe" link
// and a "comm" file each.
struct Desktop {
    QTemporaryDir dir;
    QString data;
    QString proc;

    Desktop() {
        data = dir.path() + QStringLiteral("/data/");
        proc = dir.path() + QStringLiteral("/proc/");
        QDir().mkpath(data);
        for (int i = 0; i < kProcesses; ++i) {
            const QString folder = proc + QString::number(kFirstPid + i);
            QDir().mkpath(folder);
            QFile::link(QStringLiteral("/usr/lib/") + programName(i) + u'/' + programName(i),
                        folder + QStringLiteral("/exe"));
            QFile comm(folder + QStringLiteral("/comm"));
            if (comm.open(QIODevice::WriteOnly)) {
                comm.write(programName(i).left(15).toUtf8() + '\n');
            }
        }
        // Every program is known: half tracked, half not, so the sample asks nothing.
        QByteArray tracked, untracked;
        for (int p = 0; p < kPrograms; ++p) {
            (p % 2 == 0 ? tracked : untracked) += programName(p).toUtf8() + "\r\n";
        }
        write(data + QStringLiteral("AppTrack.txt"), tracked);
        write(data + QStringLiteral("AppNoTrack.txt"), untracked);
        write(data + QStringLiteral("tallyhour.ini"), "[Settings]\r\nAppTrack=1\r\n");
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
        }
    }
    // Each window owned by another process, spread over the whole table.
    static std::vector<qint64> windowOwners() {
        std::vector<qint64> pids;
        for (int w = 0; w < kWindows; ++w) {
            pids.push_back(kFirstPid + (w * 5) / 2);
        }
        return pids;
    }
};

void sampleBenchmark(benchmark::State& state, std::optional<std::vector<qint64>> owners) {
    Desktop desktop;
    const RegionalFormat format(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"));
    Settings settings(desktop.data + QStringLiteral("tallyhour.ini"), format);
    StillClock clock;
    SilentPrompts prompts;
    DesktopPrograms programs(std::make_unique<FixedWindows>(std::move(owners)),
                             ProcessNames(desktop.proc), ::getuid());
    AppTracker tracker(settings, clock, format, prompts, programs, desktop.data);
    tracker.startUp();
    for (auto _ : state) {
        tracker.sample();
    }
    state.counters["programs"] = static_cast<double>(tracker.runningMinutes().table().rowCount());
}

void BM_SampleWindows(benchmark::State& state) {
    sampleBenchmark(state, Desktop::windowOwners());
}
BENCHMARK(BM_SampleWindows)->Unit(benchmark::kMillisecond);

void BM_SampleUserProcesses(benchmark::State& state) {
    sampleBenchmark(state, std::nullopt);
}
BENCHMARK(BM_SampleUserProcesses)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
