#!/usr/bin/env bash
# Installs what is missing, builds the demo and runs it from the repository
# root (the assets are read relative to the working directory), on the
# user's display, or on a virtual one when there is none. Close the window
# or press Esc (or Ctrl+C in the terminal) to quit.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/virtual-display.sh
if have_display; then scripts/deps.sh demo; else scripts/deps.sh demo display; fi
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEK_TESTS=OFF -DZEK_BENCH=OFF -DZEK_TOOLS=OFF >/dev/null
cmake --build build-release --target zek-outro
exec scripts/on-display.sh build-release/src/zek-outro
