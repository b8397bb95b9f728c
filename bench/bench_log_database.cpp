// Scrambled save and load of large logs against a plain copy of the same file, and the memory a
// loaded log takes. Run through scripts/bench.sh.
#include "tallyhour/recorder/log_database.h"
#include "tallyhour/recorder/log_record.h"
#include "ui/grid/grid_text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

class SilentPrompts : public Prompts {
public:
    bool question(const QString&) override { return false; }
    void notice(const QString&) override {}
    void errorBox(const QString&) override {}
};

// Records as Stop writes them: dates, durations, a user name, now and then a short comment.
Table realisticLog(int records) {
    static const char* const kComments[] = {
        "", "Sprint review", "", "Fixed build, wrote tests", "", "Customer call \"Q3\"", "", ""};
    Table table(logRecordColumns());
    table.reserve(records);
    QDateTime start(QDate(2015, 1, 5), QTime(7, 58, 12));
    for (int i = 0; i < records; ++i) {
        const int r = table.addRow();
        const int workSeconds = 7 * 3600 + (i * 7919) % 7200;
        const int breakSeconds = 1800 + (i * 104729) % 2700;
        const QDateTime end = start.addSecs(workSeconds + breakSeconds);
        table.setCell(FieldStart, r, start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        table.setCell(FieldEnd, r, end.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        table.setCell(FieldTotalTime, r,
                      QTime(0, 0).addSecs(workSeconds).toString(QStringLiteral("HH:mm:ss")));
        table.setCell(FieldPauses, r, QString::number(1 + i % 3));
        table.setCell(FieldUsername, r, QStringLiteral("alice"));
        table.setCell(FieldComment, r, QString::fromLatin1(kComments[i % 8]));
        table.setChecked(FieldWork, r, i % 5 != 0);
        table.setChecked(FieldModified, r, false);
        table.setChecked(FieldAuto, r, true);
        table.setCell(FieldDays, r, QStringLiteral("0"));
        table.setCell(FieldBreak, r,
                      QTime(0, 0).addSecs(breakSeconds).toString(QStringLiteral("HH:mm:ss")));
        table.setCell(FieldWorkTime, r, QStringLiteral("OK"));
        table.setChecked(FieldHoliday, r, false);
        table.setChecked(FieldVacation, r, false);
        start = start.addDays(1);
    }
    return table;
}

// A program folder with its settings and one scrambled log of the given size.
struct Workspace {
    explicit Workspace(int records)
        : settings(dir.filePath(QStringLiteral("tallyhour.ini")),
                   RegionalFormat(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"))),
          db(settings, dir.path(), prompts, [](int) { return QString(); }),
          log(dir.filePath(QStringLiteral("work.tly"))) {
        db.scrambledSave(realisticLog(records), log);
    }
    QTemporaryDir dir;
    Settings settings;
    SilentPrompts prompts;
    LogDatabase db;
    QString log;
};

void BM_ScrambledSave(benchmark::State& state) {
    Workspace space(static_cast<int>(state.range(0)));
    const Table table = realisticLog(static_cast<int>(state.range(0)));
    for (auto _ : state)
        space.db.scrambledSave(table, space.log);
    state.counters["file_bytes"] = static_cast<double>(QFileInfo(space.log).size());
}

void BM_ScrambledLoad(benchmark::State& state) {
    Workspace space(static_cast<int>(state.range(0)));
    Table table(logRecordColumns());
    for (auto _ : state)
        space.db.scrambledLoad(table, space.log);
    state.counters["file_bytes"] = static_cast<double>(QFileInfo(space.log).size());
}

// One read and one write of the same file: the floor for anything that rewrites it. With
// sync, the copy is also flushed to disk, as the atomic replace of a save does.
void plainCopy(benchmark::State& state, bool sync) {
    Workspace space(static_cast<int>(state.range(0)));
    const QString copy = space.dir.filePath(QStringLiteral("copy.tly"));
    for (auto _ : state) {
        QFile in(space.log);
        QFile out(copy);
        if (!in.open(QIODevice::ReadOnly) ||
            !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            state.SkipWithError("cannot open the files");
            break;
        }
        out.write(in.readAll());
        out.flush();
        if (sync)
            ::fsync(out.handle());
    }
    state.counters["file_bytes"] = static_cast<double>(QFileInfo(space.log).size());
}

void BM_PlainCopy(benchmark::State& state) {
    plainCopy(state, false);
}
void BM_PlainCopySynced(benchmark::State& state) {
    plainCopy(state, true);
}

BENCHMARK(BM_ScrambledSave)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrambledLoad)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopySynced)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Kilobytes of a "VmRSS:" or "VmHWM:" line of /proc/self/status.
long statusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return std::strtol(line.constData() + std::strlen(field), nullptr, 10);
    }
    return -1;
}

// In a fresh process: scrambled load of the log in the folder, then the memory it took.
int loadAndMeasure(const QString& folder) {
    Settings settings(folder + QStringLiteral("/tallyhour.ini"),
                      RegionalFormat(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")));
    SilentPrompts prompts;
    LogDatabase db(settings, folder, prompts, [](int) { return QString(); });
    Table table(logRecordColumns());
    const long before = statusKilobytes("VmRSS:");
    db.scrambledLoad(table, folder + QStringLiteral("/work.tly"));
    const long peak = statusKilobytes("VmHWM:");
    const long after = statusKilobytes("VmRSS:");
    const double file = QFileInfo(folder + QStringLiteral("/work.tly")).size() / 1024.0;
    std::printf("records %d, file %.1f MB, peak during load %.1f MB (%.2f x file), "
                "table resident %.1f MB (%.2f x file)\n",
                table.rowCount(), file / 1024, (peak - before) / 1024.0, (peak - before) / file,
                (after - before) / 1024.0, (after - before) / file);
    return 0;
}

// Writes a log of the given size and measures its load in a child process, so that building
// the log does not count.
int measureLoadMemory(int records, const char* self) {
    const Workspace space(records);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QString::fromLocal8Bit(self), {QStringLiteral("--load-memory"), space.dir.path()});
    child.waitForFinished(-1);
    return child.exitCode();
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--load-memory") == 0)
        return loadAndMeasure(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--memory") == 0)
        return measureLoadMemory(std::atoi(argv[2]), argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
