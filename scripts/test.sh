#!/usr/bin/env bash
# Builds everything and runs every test (unit, peer, GUI under the offscreen platform).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
build="${BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$build"
# A test that fails is run once more, so that one timing-sensitive run on a loaded machine does not
# hide the rest; a test that fails twice fails the run.
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 --repeat until-pass:2
