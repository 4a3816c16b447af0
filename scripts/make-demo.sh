#!/usr/bin/env bash
# Makes the demo data folder DEMO with the demo tool of build folder BUILD, once: a folder that
# already holds road sections is left alone.
set -euo pipefail
build="$1"
demo="$2"
cmake --build "$build" --parallel "$(nproc)" --target roadoffice-demo
"$build/src/app/roadoffice-demo" "$demo"
