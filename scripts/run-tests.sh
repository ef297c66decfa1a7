#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite
# on a virtual display of its own with Mesa's software OpenGL (even on a
# desktop: no test window opens on the user's screen, and pixel checks see
# one known rasteriser): once as built for shipping, then each unit test
# program once more, its tests in a shuffled order; then again built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and last the tests of the
# program's threads built with ThreadSanitizer: the audio tests (the mixing
# thread) and the capture worker's. The capture benchmark runs once, briefly,
# after the first build: its figures are printed, not judged.
#   scripts/run-tests.sh           everything
#   scripts/run-tests.sh --quick   the first build only (with the shuffled runs)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
source scripts/virtual-display.sh
start_virtual_display
echo "Tests run on the virtual X display $DISPLAY (Xvfb)."
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j"$jobs"

# CTest runs every test in a process of its own; here each program runs all
# its tests in one process, in an order of the seed's making, so a test that
# leans on another's state shows up.
seed=${ZEK_SHUFFLE_SEED:-$(( $(date +%s) % 99999 + 1 ))}
echo "== each unit test program once, shuffled with seed $seed (ZEK_SHUFFLE_SEED=$seed repeats it)"
scripts/run-shuffled.sh build "$seed" "$jobs"

echo "== what captures cost the frames (figures only)"
SDL_AUDIODRIVER=dummy build/bench/capture/bench_capture --brief | grep -E '^[a-z_]+: '

[ "${1:-}" = "--quick" ] && exit 0

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEK_SANITIZE=ON \
      -DZEK_BENCH=OFF -DZEK_TOOLS=OFF >/dev/null
cmake --build build-asan
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The sanitizers read a quoted value whole: the path may hold spaces or a
# single quote (never a double one, where CMake itself cannot configure).
export LSAN_OPTIONS="suppressions=\"$PWD/tests/lsan.supp\""
ASAN_OPTIONS="detect_leaks=1" ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE gl
ASAN_OPTIONS="detect_leaks=0" ctest --test-dir build-asan --output-on-failure -j"$jobs" -L gl

echo "== audio and capture worker tests with ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEK_TSAN=ON \
      -DZEK_BENCH=OFF -DZEK_TOOLS=OFF >/dev/null
cmake --build build-tsan --target test_audio test_capture_queue
TSAN_OPTIONS="halt_on_error=1" build-tsan/tests/audio/test_audio
TSAN_OPTIONS="halt_on_error=1" build-tsan/tests/gfx/test_capture_queue
