#!/usr/bin/env bash
# Builds the benchmarks in release mode and prints their figures: the star
# update against the literal scan, the whole program's frame figures in the
# real window (on a virtual display when there is none), and what captures
# cost its frames. Run from the
# repository root, where the program finds its assets.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/virtual-display.sh
if have_display; then scripts/deps.sh bench; else scripts/deps.sh bench display; fi
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEK_TESTS=OFF -DZEK_TOOLS=OFF >/dev/null
cmake --build build-bench --target bench_stars bench_frame bench_capture
echo "== star update"
build-bench/bench/stars/bench_stars | grep -E '^(update_stars_ms|literal_scan_ms|speedup):'
echo "== whole program"
SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" scripts/on-display.sh build-bench/bench/frame/bench_frame |
  grep -E '^[a-z_]+: '
echo "== captures (F12 screenshots, a Ctrl+F12 recording)"
SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" scripts/on-display.sh build-bench/bench/capture/bench_capture |
  grep -E '^[a-z_]+: '
