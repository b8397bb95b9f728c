#!/usr/bin/env bash
# Times a silent install of 1,000 files totalling 100 MiB into a sandbox against "cp -r" of the
# same tree, as whole processes, and prints the median seconds of each and their ratio.
# Usage: bench/install_vs_cp.sh [--setup PATH --builder PATH] [--runs N]
# Without --setup and --builder it builds both in Release into build-bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
setup=""
builder=""
runs=5
while [ $# -gt 0 ]; do
    case "$1" in
        --setup) setup="$(realpath "$2")"; shift 2 ;;
        --builder) builder="$(realpath "$2")"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        *) echo "usage: $0 [--setup PATH --builder PATH] [--runs N]" >&2; exit 2 ;;
    esac
done

if [ -z "$setup" ] || [ -z "$builder" ]; then
    build=build-bench
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYHOUR_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target setup setup-builder -j 2
    setup="$(realpath "$build/setup/setup")"
    builder="$(realpath "$build/setup/setup-builder")"
fi

# On the disk the build lives on, not in a memory file system: both sides write real files.
work="$(mktemp -d "$PWD/.bench-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT

python3 - "$work/source" <<'PY'
import os, random, sys
source = sys.argv[1]
# 1,000 files in 10 folders, from 4 KiB to about 200 KiB, 100 MiB together, of random bytes.
random.seed(1)
weights = [random.uniform(0.04, 2.0) for _ in range(1000)]
total = 100 * 2**20
sizes = [int(total * w / sum(weights)) for w in weights]
sizes[-1] += total - sum(sizes)
for i, size in enumerate(sizes):
    folder = f"{source}/payload/part{i // 100}"
    os.makedirs(folder, exist_ok=True)
    with open(f"{folder}/file{i:04d}.dat", "wb") as f:
        f.write(os.urandom(size))
with open(f"{source}/plain.dat", "w", newline="\r\n") as f:
    f.write("<PROGRAMINFO>\nNAME:Bench\nVERSION:1.0\n</PROGRAMINFO>\n"
            "<INSTALL>\npayload\\*.*<RECURSIVE> <TO> <PROGRAMFOLDER>\\payload\n</INSTALL>\n")
PY
"$builder" --description "$work/source/plain.dat" --stub "$setup" --output "$work/source/Setup" \
    >/dev/null
echo "payload: $(find "$work/source/payload" -type f | wc -l) files," \
    "$(du -sm --apparent-size "$work/source/payload" | cut -f1) MiB"

python3 - "$work" "$runs" <<'PY'
import os, shutil, statistics, subprocess, sys, time
work, runs = sys.argv[1], int(sys.argv[2])
source = f"{work}/source"

def fresh_sandbox():
    sandbox = f"{work}/sandbox"
    shutil.rmtree(sandbox, ignore_errors=True)
    for folder in ("root/tmp", "home/.config", "home/.local/share", "tmp"):
        os.makedirs(f"{sandbox}/{folder}")
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")}
    env.update(TALLYHOUR_ROOT=f"{sandbox}/root", HOME=f"{sandbox}/home",
               XDG_CONFIG_HOME=f"{sandbox}/home/.config",
               XDG_DATA_HOME=f"{sandbox}/home/.local/share", TMPDIR=f"{sandbox}/tmp")
    return sandbox, env

def timed(command, cwd, env=None):
    subprocess.run(["sync"], check=True)  # the previous run's writes are not this run's cost
    begin = time.perf_counter()
    subprocess.run(command, cwd=cwd, env=env, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - begin

def install():
    sandbox, env = fresh_sandbox()
    return timed([f"{source}/Setup", "/SILENT", f"/D={sandbox}/Bench"], source, env)

def copy():
    sandbox, _ = fresh_sandbox()
    return timed(["cp", "-r", f"{source}/payload", f"{sandbox}/payload"], source)

install(), copy()  # the first runs warm the caches and are not counted
setup_times, cp_times = [], []
for _ in range(runs):  # interleaved, so that both see the same machine
    setup_times.append(install())
    cp_times.append(copy())
setup, cp = statistics.median(setup_times), statistics.median(cp_times)
print(f"silent install: {setup:.3f} s   cp -r: {cp:.3f} s   ratio x{setup / cp:.2f} "
      f"(median of {runs}; target x1.30)")
print("  install runs: " + " ".join(f"{t:.3f}" for t in setup_times))
print("  cp -r runs:   " + " ".join(f"{t:.3f}" for t in cp_times))
PY
