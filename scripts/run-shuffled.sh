#!/usr/bin/env bash
# Runs every unit test program of a build (all but the end-to-end ones) once,
# from the repository root, with its tests shuffled by SEED; JOBS at a time.
# Prints the output of those that fail, and fails if any does.
#   scripts/run-shuffled.sh BUILD_DIR SEED [JOBS]
set -euo pipefail
build=$1 seed=$2 jobs=${3:-4}
cd "$(dirname "$0")/.."
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

programs=()
while IFS= read -r -d '' p; do programs+=("$p"); done < <(
  find "$build/tests" -path "$build/tests/e2e" -prune -o -type f -perm -u+x -name 'test_*' -print0 | sort -z)
[ ${#programs[@]} -gt 0 ] || { echo "no test programs in $build/tests" >&2; exit 1; }

run_one() {
  local program=$1 log=$2
  if "$program" --gtest_shuffle --gtest_random_seed="$seed" >"$log" 2>&1; then
    echo "ok      $program"
  else
    echo "FAILED  $program (--gtest_shuffle --gtest_random_seed=$seed)"
    touch "$log.failed"
  fi
}

i=0
for program in "${programs[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$program" "$logs/$i.log" &
  i=$((i + 1))
done
wait

failed=0
for ((k = 0; k < i; k++)); do
  if [ -e "$logs/$k.log.failed" ]; then
    failed=1
    echo "---- ${programs[$k]}"
    tail -n 60 "$logs/$k.log"
  fi
done
exit "$failed"
