#!/usr/bin/env bash
# Makes the demo data folder DEMO/data with the demo tool of build folder BUILD, once: a folder
# that already holds road sections is left alone. The program, started in DEMO without a
# settings file, takes DEMO/data as its data folder.
set -euo pipefail
build="$1"
demo="$2"
cmake --build "$build" --parallel "$(nproc)" --target roadoffice-demo
mkdir -p "$demo/data"
"$build/src/app/roadoffice-demo" "$demo/data"
