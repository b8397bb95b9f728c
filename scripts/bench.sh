#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints their figures: median times, ratios against a plain
# copy of the same file, the memory a loaded log takes against its file size, and the time of one
# application tracker sample.
# Give a number to set the repetitions (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions="${1:-5}"
build=build-bench

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYHOUR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_log_database bench_app_tracker tallyhour -j 2

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

echo "== Log database: scrambled save and load against a plain copy (median of $repetitions) =="
"$build/bench/bench_log_database" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_out="$out/log.json" \
    --benchmark_out_format=json 2>&1 >/dev/null | grep -E "^(Run on|Load Average)" || true
python3 - "$out/log.json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}
def ms(run, key): return run[key] * {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[run["time_unit"]]
for records in ("10000", "100000"):
    copy = median[f"BM_PlainCopy/{records}"]
    synced = median[f"BM_PlainCopySynced/{records}"]
    print(f"{int(records):,} records, file {copy['file_bytes'] / 2**20:.1f} MiB")
    for name in ("PlainCopy", "PlainCopySynced", "ScrambledSave", "ScrambledLoad"):
        run = median[f"BM_{name}/{records}"]
        wall, cpu = ms(run, "real_time"), ms(run, "cpu_time")
        print(f"  {name:<16} {wall:8.1f} ms wall {cpu:8.1f} ms cpu"
              f"   x{wall / ms(copy, 'real_time'):.2f} of copy, x{wall / ms(synced, 'real_time'):.2f} of synced copy")
PY

echo "== Application tracker: one sample, 200 windows of 500 processes; 500 processes without X (median of $repetitions) =="
"$build/bench/bench_app_tracker" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "_median"

echo "== Log database: memory of a loaded log =="
"$build/bench/bench_log_database" --memory 100000

echo "== Silent install of 1,000 files, 100 MiB against cp -r (median of $repetitions) =="
cmake --build "$build" --target setup setup-builder -j 2
bench/install_vs_cp.sh --setup "$build/setup/setup" --builder "$build/setup/setup-builder" \
    --runs "$repetitions"

echo "== Report command against Timewarrior (median of $repetitions) =="
bench/report_vs_timewarrior.sh --program "$build/program/tallyhour" --runs "$repetitions"
