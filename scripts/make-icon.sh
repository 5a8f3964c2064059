#!/usr/bin/env bash
# Draws courier's application icon (an envelope in flight on a blue tile) and writes res/courier.ico
# with 16, 32, 48 and 256 px images. The .ico is committed, so a build needs no image tools; run
# this again only after changing the drawing below. Needs ImageMagick 6 (package imagemagick).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
convert=/usr/bin/convert
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Drawn once at 256 px on a 256 x 256 canvas; the smaller images are scaled from it.
"$convert" -size 256x256 xc:none \
  -fill '#1d4ed8' -draw 'roundrectangle 8,8 247,247 44,44' \
  -stroke white -strokewidth 12 -draw 'stroke-linecap round line 26,104 54,104' \
  -draw 'stroke-linecap round line 16,132 54,132' \
  -draw 'stroke-linecap round line 26,160 54,160' \
  -stroke none -fill white -draw 'roundrectangle 72,72 228,188 12,12' \
  -stroke '#1d4ed8' -strokewidth 12 -fill none \
  -draw 'stroke-linejoin round polyline 80,82 150,138 220,82' \
  "$work/courier-256.png"

# -depth 8: without it ImageMagick writes the 256 px image with 16 bits per channel.
"$convert" "$work/courier-256.png" -depth 8 -define icon:auto-resize=256,48,32,16 \
  "$root/res/courier.ico"
echo "wrote $root/res/courier.ico"
