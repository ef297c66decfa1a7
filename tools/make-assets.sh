#!/usr/bin/env bash
# Regenerates the demo's four asset files from their generators:
#
#   gfx/t_font.png   bitmap font sheet       (tools/font,  font-gen)
#   gfx/t_star.png   star sprite             (tools/star,  star-gen)
#   gfx/crt.fs       CRT post-process shader (tools/crt,   crt-gen)
#   sfx/music.mp3    soundtrack              (tools/music, music-gen + LAME)
#
# Usage: tools/make-assets.sh [BUILD_DIR]     (default: build-tools)
#
# Builds the generators in BUILD_DIR, runs them into the source tree and
# encodes the soundtrack at 160 kbit/s with LAME (Debian package "lame"),
# which also writes the gapless Info tag the player uses to loop without a
# gap. Every generator is deterministic: a run on an unchanged tree rewrites
# the same bytes (the asset tests check this for the PNGs and the shader).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-tools}"

if ! command -v lame >/dev/null; then
  echo "make-assets: lame is missing (apt-get install lame)" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -G Ninja -DZEK_TESTS=OFF -DZEK_BENCH=OFF >/dev/null
cmake --build "$build" --target font-gen star-gen crt-gen music-gen

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/tools/font/font-gen" "$work/t_font.png"
"$build/tools/star/star-gen" "$work/t_star.png"
"$build/tools/crt/crt-gen" "$work/crt.fs"
"$build/tools/music/music-gen" "$work/music.wav"
lame --quiet -b 160 "$work/music.wav" "$work/music.mp3"

# Only replace the committed files once everything has been made.
mkdir -p "$root/gfx" "$root/sfx"
mv "$work/t_font.png" "$work/t_star.png" "$work/crt.fs" "$root/gfx/"
mv "$work/music.mp3" "$root/sfx/"
echo "make-assets: wrote gfx/t_font.png gfx/t_star.png gfx/crt.fs sfx/music.mp3"
