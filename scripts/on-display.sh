#!/usr/bin/env bash
# Runs a built program of this tree (the demo, the frame benchmark) from the
# repository root, where it finds its assets: on the user's display, or on a
# virtual one started for it (and ended after it) when there is none.
# Ctrl+C, or closing the terminal, ends the program through its normal
# shut-down either way.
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
# Closing the terminal hangs up the program and this script alike. Left to
# its default this script would end at once and its EXIT trap take the
# virtual display away while the program is still shutting down on it;
# trapped, it waits for the program first. (The program gets the default
# action back, as it does for any trapped signal, and shuts down normally.)
trap : HUP
"$program" "$@"
