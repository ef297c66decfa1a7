#!/usr/bin/env bash
# Installs what is missing, builds the demo and runs it from the repository
# root (the assets are read relative to the working directory). Close the
# window or press Esc to quit.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEK_TESTS=OFF -DZEK_BENCH=OFF -DZEK_TOOLS=OFF >/dev/null
cmake --build build-release --target zek-outro
source scripts/xvfb.sh
if [ -n "${xvfb_pid:-}" ]; then
  echo "The demo runs invisibly on the virtual display; stop it with Ctrl+C."
fi
build-release/src/zek-outro
