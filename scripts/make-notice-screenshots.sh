#!/usr/bin/env bash
# Regenerates docs/images/notice-*.png, the five notices as Wine draws them, for docs/verbs.md.
# Builds the windows-x64 preset and shows each box on a private Xvfb display in a throw-away
# Wine prefix (tests/windows/notice_boxes.sh does the showing, checking and cropping).
# Needs what scripts/test-windows.sh needs.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all
tmp="$(mktemp -d /tmp/courier-screenshots.XXXXXX)"
export WINEPREFIX="$tmp/prefix"
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
/usr/lib/wine/wineserver -w
xvfb-run -a -s '-screen 0 1024x768x24' \
  tests/windows/notice_boxes.sh build/windows-x64 docs/images
ls -l docs/images/notice-*.png
