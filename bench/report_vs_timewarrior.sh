#!/usr/bin/env bash
# Times "tallyhour report" over logs of 10,000 and 100,000 records against Timewarrior's
# "timew summary :all" over as many intervals, as whole processes, and prints the median seconds
# of each, their ratio and how each grows from the small log to the large one.
# Usage: bench/report_vs_timewarrior.sh [--program PATH] [--runs N]
# Without --program it builds the program in Release into build-bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
program=""
runs=5
while [ $# -gt 0 ]; do
    case "$1" in
        --program) program="$(realpath "$2")"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        *) echo "usage: $0 [--program PATH] [--runs N]" >&2; exit 2 ;;
    esac
done

# Timewarrior is the yardstick only; install it as the other dependencies are installed.
if ! command -v timew >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends timewarrior
fi

if [ -z "$program" ]; then
    build=build-bench
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYHOUR_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target tallyhour -j 2
    program="$(realpath "$build/program/tallyhour")"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The program runs from a copy in its own program folder, so that no settings file of a build
# folder is read; the C locale gives the ISO date and time texts the generator writes.
mkdir -p "$work/program"
cp "$program" "$work/program/tallyhour"
cp -r "$(dirname "$program")/language" "$work/program/"
export LC_ALL=C LANG=C
unset DISPLAY WAYLAND_DISPLAY

python3 - "$work" <<'PY'
import datetime, os, sys
work = sys.argv[1]
# Eight one-hour intervals a day, on every day from 1 January 1990 onward.
for count in (10_000, 100_000):
    log_lines, months = [], {}
    day = datetime.date(1990, 1, 1)
    for i in range(count):
        if i and i % 8 == 0:
            day += datetime.timedelta(days=1)
        start = datetime.datetime.combine(day, datetime.time(8 + i % 8))
        end = start + datetime.timedelta(hours=1)
        log_lines.append(f"{start:%Y-%m-%d %H:%M:%S},{end:%Y-%m-%d %H:%M:%S},01:00:00,0,bench,,"
                         "True,False,True,,00:00:00,,01:00:00,False,False\r\n")
        months.setdefault(f"{start:%Y-%m}", []).append(
            f"inc {start:%Y%m%dT%H%M%SZ} - {end:%Y%m%dT%H%M%SZ}\n")
    with open(f"{work}/log-{count}.tly", "wb") as f:
        f.write(b"\xff\xfe" + "".join(log_lines).encode("utf-16-le"))
    data = f"{work}/timew-{count}/data"
    os.makedirs(data)
    open(f"{work}/timew-{count}/timewarrior.cfg", "w").close()
    for month, lines in months.items():
        with open(f"{data}/{month}.data", "w") as f:
            f.writelines(lines)
    print(f"{count:,} records: last day {day}")
PY

python3 - "$work" "$runs" <<'PY'
import os, statistics, subprocess, sys, time
work, runs = sys.argv[1], int(sys.argv[2])

def median_seconds(command, env=None):
    times = []
    for i in range(runs + 1):  # the first run warms the caches and is not counted
        begin = time.perf_counter()
        subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL)
        if i:
            times.append(time.perf_counter() - begin)
    return statistics.median(times)

figures = {}
print(f"median of {runs} runs, seconds")
print(f"{'records':>9} {'tallyhour report':>17} {'timew summary':>14} {'ratio':>7}")
for count in (10_000, 100_000):
    ours = median_seconds([f"{work}/program/tallyhour", "report", "--from", "1990-01-01",
                           "--to", "2030-12-31", "--user", "bench",
                           "--log", f"{work}/log-{count}.tly"])
    env = dict(os.environ, TIMEWARRIORDB=f"{work}/timew-{count}")
    theirs = median_seconds(["timew", "summary", ":all"], env)
    figures[count] = (ours, theirs)
    print(f"{count:>9,} {ours:>17.3f} {theirs:>14.3f} {theirs / ours:>6.0f}x")
small, large = figures[10_000], figures[100_000]
print(f"growth from 10,000 to 100,000 records: tallyhour x{large[0] / small[0]:.1f}, "
      f"timew x{large[1] / small[1]:.1f} (linear: x10)")
PY
