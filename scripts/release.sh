#!/usr/bin/env bash
# Makes the three release packages, with the development settings that courier-configure replaces
# later (see docs/settings.md, "Setting them in a built courier"):
#
#   courier-VERSION-win32.zip            for a game that ships steam_api.dll (32-bit Windows)
#   courier-VERSION-win64.zip            for a game that ships steam_api64.dll (64-bit Windows)
#   courier-VERSION-linux-x86_64.tar.gz  for a game that ships libsteam_api.so (Linux)
#
# Each is built from scratch (cmake --fresh) in build/packages/PRESET, so that no setting left in
# a build folder reaches a package, and copied into build/packages/; the Linux one inside a Debian
# 11 system (scripts/bullseye/build-linux-package.sh), so that its programs start with Debian 11's
# C library and every newer one. Every member carries the commit's time, so that building the
# same commit again gives the same bytes. Prints where the packages are and their SHA-256
# digests. Installs what it needs (Debian 12).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/ensure-packages.sh cmake ninja-build g++ libstb-dev g++-mingw-w64-i686-posix \
  g++-mingw-w64-x86-64-posix mingw-w64-tools mmdebstrap

# Package members carry the commit's time, so that building a commit twice gives the same bytes.
epoch="$(git log -1 --format=%ct 2>/dev/null)" &&
  [ -n "$epoch" ] && export SOURCE_DATE_EPOCH="$epoch"

out=build/packages
mkdir -p "$out"
shopt -s nullglob
rm -f "$out"/courier-*.zip "$out"/courier-*.tar.gz
for preset in windows-x86 windows-x64 linux-x64; do
  echo "== $preset"
  rm -f "$out/$preset"/courier-*.zip "$out/$preset"/courier-*.tar.gz
  log="$out/$preset.log"
  if [ "$preset" = linux-x64 ]; then
    build() { scripts/bullseye/build-linux-package.sh "$out/$preset"; }
  else
    build() { cmake --preset "$preset" --fresh -B "$out/$preset" &&
      cmake --build "$out/$preset" --target package; }
  fi
  if ! build >"$log" 2>&1; then
    cat "$log"
    echo "release: building the $preset package failed" >&2
    exit 1
  fi
  made=("$out/$preset"/courier-*.zip "$out/$preset"/courier-*.tar.gz)
  if [ ${#made[@]} -ne 1 ]; then
    echo "release: $preset made ${#made[@]} packages, expected one" >&2
    exit 1
  fi
  cp "${made[0]}" "$out/"
done

echo
echo "Packages in $root/$out:"
cd "$out"
sha256sum courier-*.zip courier-*.tar.gz
