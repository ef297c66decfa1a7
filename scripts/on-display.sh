#!/usr/bin/env bash
# Runs a built program of this tree (the demo, the frame benchmark) from the
# repository root, where it finds its assets: on the user's display, or on a
# virtual one started for it (and ended after it) when there is none.
# Ctrl+C ends the program through its normal shut-down either way.
#   scripts/on-display.sh PROGRAM [ARGUMENT...]
set -euo pipefail
program=$1
shift
# A path given relative to where we were called from.
[[ "$program" == */* ]] && program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"
cd "$(dirname "$0")/.."
source scripts/virtual-display.sh
if ! have_display; then
  start_virtual_display
  echo "No display found: running on a virtual X display $DISPLAY (Xvfb), invisibly; stop with Ctrl+C."
fi
"$program" "$@"
