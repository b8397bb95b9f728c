#!/usr/bin/env bash
# Sets up, builds Tallyhour, setup and its helpers in Release into build-package/ and makes the
# setup package there: build-package/package/tallyhour-setup-<version>{/,.tar.gz,.run}.
# Extra arguments go to CMake, e.g. -DTALLYHOUR_UPGRADES_FROM="1.0.0.0"
# -DTALLYHOUR_FILE_VERSION=1.0.0.1 -DTALLYHOUR_UPDATE_PUBLIC_KEY=/path/to/minisign.pub
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYHOUR_BUILD_TESTS=OFF \
    -DTALLYHOUR_BUILD_BENCH=OFF "$@"
cmake --build build-package --target setup-package
