#!/usr/bin/env bash
# Builds the program and starts it in the demo folder (created on first use). The program
# makes its data folder there on its first start.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
build="${BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target roadoffice
demo="${DEMO_DIR:-$here/demo}"
mkdir -p "$demo"
if [ -x "$here/scripts/make-demo.sh" ]; then bash "$here/scripts/make-demo.sh" "$build" "$demo"; fi
cd "$demo"
exec "$build/src/app/roadoffice" "$@"
