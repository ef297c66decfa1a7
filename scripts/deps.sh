#!/usr/bin/env bash
# Installs the Debian 12 packages of the named sets, if any is missing. Safe
# to run again: it does nothing when all are there.
#   scripts/deps.sh SET...
#     demo     building and running the demo
#     display  a virtual display, for machines without one
#     bench    the benchmarks (with demo)
#     test     the test suite: everything above and the test tools
set -euo pipefail

declare -A sets=(
  [demo]="g++ cmake ninja-build pkg-config
          libsdl2-dev libepoxy-dev libpng-dev libmpg123-dev libgif-dev
          libgl1-mesa-dri libegl-mesa0"
  [display]="xvfb xauth"
  [bench]="libbenchmark-dev"
  [test]="libgtest-dev libgmock-dev libx11-dev valgrind lame glslang-tools xdotool"
)
declare -A implies=([bench]="demo" [test]="demo display bench")

[ $# -gt 0 ] || { echo "usage: scripts/deps.sh demo|display|bench|test..." >&2; exit 2; }
wanted=()
for set in "$@"; do
  [ -n "${sets[$set]+x}" ] || { echo "deps.sh: no package set '$set'" >&2; exit 2; }
  read -ra implied <<<"${implies[$set]:-}"
  wanted+=("$set" "${implied[@]}")
done

packages=()
for set in "${wanted[@]}"; do
  read -ra names <<<"${sets[$set]//$'\n'/ }"
  packages+=("${names[@]}")
done

mapfile -t packages < <(printf '%s\n' "${packages[@]}" | sort -u)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
