#!/usr/bin/env bash
# Renders the icon's PNG sizes from its SVG, after a change of the SVG: dist/icons/render.sh
# The PNGs are committed, so that building and installing need no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")"
../../scripts/install-deps.sh librsvg2-bin
id=io.github.panelplay.Panelplay
# The two smallest from a simpler drawing of the same clock, which stays legible there.
for size in 16 32; do
  rsvg-convert -w "$size" -h "$size" small.svg -o "$id-$size.png"
done
for size in 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$id.svg" -o "$id-$size.png"
done
