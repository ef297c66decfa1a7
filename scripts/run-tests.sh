#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite
# (under a virtual display when there is none): once as built for shipping,
# then again built with AddressSanitizer and UndefinedBehaviorSanitizer, and
# last the audio tests built with ThreadSanitizer (the audio thread is the
# program's one concurrency risk).
#   scripts/run-tests.sh           all three runs
#   scripts/run-tests.sh --quick   the plain run only
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
source scripts/xvfb.sh
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j"$jobs"

[ "${1:-}" = "--quick" ] && exit 0

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEK_SANITIZE=ON \
      -DZEK_BENCH=OFF -DZEK_TOOLS=OFF >/dev/null
cmake --build build-asan
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
ASAN_OPTIONS="detect_leaks=1" ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE gl
ASAN_OPTIONS="detect_leaks=0" ctest --test-dir build-asan --output-on-failure -j"$jobs" -L gl

echo "== audio tests with ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEK_TSAN=ON \
      -DZEK_BENCH=OFF -DZEK_TOOLS=OFF >/dev/null
cmake --build build-tsan --target test_audio
TSAN_OPTIONS="halt_on_error=1" build-tsan/tests/audio/test_audio
