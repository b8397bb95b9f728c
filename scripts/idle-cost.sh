#!/usr/bin/env bash
# Idle cost of the built Tallyhour: CPU time per minute and resident memory while it counts a
# session under Xvfb, beside idle_label (one label updated from a one-second timer) started at the
# same moment and measured over the same period.
#
# Usage: scripts/idle-cost.sh [--seconds N] [--runs N] [--warmup N] [--build-dir DIR]
#   --seconds N    measured period of each run (default 60)
#   --runs N       separate runs, each with fresh programs; with more than one the medians are
#                  printed as well (default 1)
#   --warmup N     seconds to wait after Tallyhour's one-shot start steps are done (default 5)
#   --build-dir D  build folder (default build, configured by the dev preset); another folder is
#                  configured as RelWithDebInfo
# Both programs run with a private HOME and Tallyhour from a temporary program folder, so nothing
# outside that folder is touched; both are ended with SIGTERM.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
runs=1
warmup=5
build_dir=build
while [ $# -gt 0 ]; do
    case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --warmup) warmup="$2"; shift 2 ;;
    --build-dir) build_dir="$2"; shift 2 ;;
    *) echo "idle-cost.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done

if [ -z "${IDLE_COST_UNDER_XVFB:-}" ]; then
    if [ "$build_dir" = build ]; then
        cmake --preset dev >/dev/null
    else
        cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$build_dir" -j 2 --target tallyhour idle_label >/dev/null
    export IDLE_COST_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --seconds "$seconds" --runs "$runs" \
        --warmup "$warmup" --build-dir "$build_dir"
fi

unset QT_QPA_PLATFORM
tallyhour_program="$build_dir/program/tallyhour"
label_program="$build_dir/bench/idle_label"
ticks_per_second=$(getconf CLK_TCK)
work=$(mktemp -d)
pids=()

cleanup() {
    for pid in "${pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# utime + stime of the process, in clock ticks. The command name may hold blanks and
# parentheses, so the fields are counted from the last ")".
cpu_ticks() {
    local stat
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) }
    awk '{ print $12 + $13 }' <<<"$stat"
}

# Run time of the process's threads in nanoseconds. A clock tick (10 ms) is a large share of
# what an idle program spends in a minute, so this finer count gives the ratio; the ticks above
# are printed beside it as a cross-check.
cpu_nanoseconds() {
    cat "/proc/$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%.0f\n", sum }'
}

# A /proc/<pid>/status line in kB.
status_kb() {
    awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"
}

now() {
    date +%s.%N
}

alive() {
    kill -0 "$1" 2>/dev/null
}

# Prints: tallyhour CPU s/min, RSS MiB, peak RSS MiB, then the same for idle_label.
run_once() {
    local dir="$work/run$1"
    mkdir -p "$dir/program" "$dir/home"
    mkdir -m 700 "$dir/runtime"
    cp "$tallyhour_program" "$dir/program/"
    if [ -d "$build_dir/program/language" ]; then
        cp -r "$build_dir/program/language" "$dir/program/"
    fi
    # The right AppDir keeps the moved-program notice away; a balloon instead of a window at the
    # daily limit keeps a modal box out of the measured period.
    printf '[Settings]\nAppDir=%s/\nReminderMode=2\n' "$dir/program" >"$dir/program/tallyhour.ini"

    export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime"
    "$dir/program/tallyhour" &
    local tallyhour=$!
    "$label_program" &
    local label=$!
    pids=("$tallyhour" "$label")

    # The last one-shot start step (the backup step) saves the start log a fourth time.
    local waited=0
    until grep -q 'logs.fourth.save' "$dir/program/log.ini" 2>/dev/null; do
        if ! alive "$tallyhour" || [ "$waited" -ge 600 ]; then
            echo "idle-cost.sh: Tallyhour did not finish its start steps" >&2
            exit 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    sleep "$warmup"

    local t0 t1 start end
    t0=$(now)
    start="$(cpu_ticks "$tallyhour") $(cpu_nanoseconds "$tallyhour") $(cpu_ticks "$label")"
    start+=" $(cpu_nanoseconds "$label")"
    sleep "$seconds"
    t1=$(now)
    end="$(cpu_ticks "$tallyhour") $(cpu_nanoseconds "$tallyhour") $(cpu_ticks "$label")"
    end+=" $(cpu_nanoseconds "$label")"
    local figures=()
    for pid in "$tallyhour" "$label"; do
        if ! alive "$pid"; then
            echo "idle-cost.sh: process $pid ended during the measurement" >&2
            exit 1
        fi
        figures+=("$(status_kb "$pid" VmRSS)" "$(status_kb "$pid" VmHWM)")
    done

    kill -TERM "$tallyhour" "$label"
    wait "$tallyhour" "$label" || true
    pids=()

    local minutes
    minutes=$(awk -v t0="$t0" -v t1="$t1" 'BEGIN { print (t1 - t0) / 60 }')
    echo "$start $end ${figures[*]}" | awk -v hz="$ticks_per_second" -v minutes="$minutes" '{
        # $1-$4 at the start, $5-$8 at the end: ticks and ns of tallyhour, then of idle_label;
        # $9-$12: VmRSS and VmHWM in kB of tallyhour, then of idle_label.
        # Then the ratios of this run: CPU, RSS, peak RSS.
        printf "%.4f %.4f %.1f %.1f ", ($6 - $2) / 1e9 / minutes, ($5 - $1) / hz / minutes,
            $9 / 1024, $10 / 1024
        printf "%.4f %.4f %.1f %.1f ", ($8 - $4) / 1e9 / minutes, ($7 - $3) / hz / minutes,
            $11 / 1024, $12 / 1024
        printf "%.4f %.4f %.4f\n", ($8 > $4 ? ($6 - $2) / ($8 - $4) : -1), $9 / $11, $10 / $12
    }'
}

results="$work/results"
: >"$results"
for ((i = 1; i <= runs; i++)); do
    run_once "$i" >>"$results"
    if [ "$runs" -gt 1 ]; then
        tail -n 1 "$results" | awk -v i="$i" '{
            printf "run %d: tallyhour %.4f CPU s/min, %.1f MiB; idle_label %.4f CPU s/min, %.1f MiB;" \
                " ratios %.2f, %.2f\n", i, $1, $3, $5, $7, $9, $10
        }'
    fi
done

# Median of each column over the runs, then the table. The ratios are the medians of the ratios
# of each run: both programs of a run share the machine's state at that time.
awk -v runs="$runs" -v seconds="$seconds" '
    { for (c = 1; c <= 11; c++) v[c, NR] = $c }
    END {
        for (c = 1; c <= 11; c++) {
            for (i = 1; i <= NR; i++) s[i] = v[c, i]
            for (i = 2; i <= NR; i++)
                for (j = i; j > 1 && s[j - 1] > s[j]; j--) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
            m[c] = NR % 2 ? s[(NR + 1) / 2] : (s[NR / 2] + s[NR / 2 + 1]) / 2
        }
        printf "Idle cost over %d s%s\n", seconds, (runs > 1 ? ", median of " runs " runs" : "")
        printf "%-12s %11s %17s %9s %14s\n", "", "CPU s/min", "by clock ticks", "RSS MiB",
            "peak RSS MiB"
        printf "%-12s %11.4f %17.3f %9.1f %14.1f\n", "tallyhour", m[1], m[2], m[3], m[4]
        printf "%-12s %11.4f %17.3f %9.1f %14.1f\n", "idle_label", m[5], m[6], m[7], m[8]
        if (m[9] >= 0)
            printf "%-12s %11.2f %17s %9.2f %14.2f\n", "ratio", m[9], "", m[10], m[11]
        else
            printf "%-12s %11s %17s %9.2f %14.2f\n", "ratio", "n/a", "", m[10], m[11]
    }' "$results"
