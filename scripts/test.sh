#!/usr/bin/env bash
# Sets up, builds and runs every test; each test has a time limit (preset dev).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --preset dev -j "$(nproc)"
