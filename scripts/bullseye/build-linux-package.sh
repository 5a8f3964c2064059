#!/usr/bin/env bash
# Builds the Linux release package from scratch inside the Debian 11 system
# (scripts/bullseye/system.sh), so that its programs need no C library newer than Debian
# 11's: the linux-x64 preset's cache variables, configured without presets (Debian 11's cmake
# predates them), then the package target. The checkout is seen there as /src, so BUILD_DIR must
# lie inside it; the package is left in BUILD_DIR, as the preset leaves it in build/linux-x64,
# its members in name order and at the time SOURCE_DATE_EPOCH gives (scripts/normalize-package.py).
#
#   build-linux-package.sh BUILD_DIR [CMAKE_ARGUMENTS...]     (as root; the log goes to stderr)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [[ $# -lt 1 ]]; then
  echo "usage: build-linux-package.sh BUILD_DIR [CMAKE_ARGUMENTS...]" >&2
  exit 2
fi
mkdir -p "$1"
build="$(cd "$1" && pwd)"
shift
case "$build/" in
  "$root"/?*) inside="${build#"$root"/}" ;;
  *)
    echo "build-linux-package: $build is not inside the checkout $root" >&2
    exit 2
    ;;
esac

system="$("$root/scripts/bullseye/system.sh")" || exit 1
# Members at the commit's time unless the caller chose one: a package built twice is the same.
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
  SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null)" || SOURCE_DATE_EPOCH=""
  [[ -z "$SOURCE_DATE_EPOCH" ]] || export SOURCE_DATE_EPOCH
fi

# The preset's generator and cache variables, as -G and -D arguments, one a line.
mapfile -t preset < <(/usr/bin/python3 - "$root/CMakePresets.json" <<'PY'
import json, sys
presets = {p["name"]: p for p in json.load(open(sys.argv[1]))["configurePresets"]}
preset = presets["linux-x64"]
print("-G" + preset["generator"])
for name, value in preset.get("cacheVariables", {}).items():
    print(f"-D{name}={value}")
PY
)
[[ ${#preset[@]} -gt 1 ]] || { echo "build-linux-package: no linux-x64 preset read" >&2; exit 1; }

rm -rf "$build"
mkdir -p "$build"
"$root/scripts/bullseye/run.sh" "$system" "$root" sh -c \
  'build=$1; shift; cmake -S . -B "$build" "$@" && cmake --build "$build" -j2 --target package' \
  sh "$inside" "${preset[@]}" "$@" >&2
# What cpack does itself from cmake 3.19 on (cmake/CourierPackage.cmake).
/usr/bin/python3 "$root/scripts/normalize-package.py" "$build"/courier-*.tar.gz
