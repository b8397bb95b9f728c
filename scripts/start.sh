#!/usr/bin/env bash
# Sets up, builds and starts Tallyhour from its program folder build/program/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/program/tallyhour
