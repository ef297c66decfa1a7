#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite
# (under a virtual display when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
source scripts/xvfb.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
