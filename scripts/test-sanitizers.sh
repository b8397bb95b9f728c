#!/usr/bin/env bash
# Builds everything but the benchmarks with the address and undefined-behaviour sanitizers into
# build-asan and runs every test there. Any sanitizer report ends its test program with an error
# (preset asan in CMakePresets.json sets the options), so the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"
