#!/usr/bin/env bash
# Installs what is missing, builds the demo and runs it from the repository
# root (the assets are read relative to the working directory). Close the
# window or press Esc to quit.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target zek-outro
source scripts/xvfb.sh
if [ -n "${xvfb_pid:-}" ]; then
  echo "The demo runs invisibly on the virtual display; stop it with Ctrl+C."
fi
build/src/zek-outro
