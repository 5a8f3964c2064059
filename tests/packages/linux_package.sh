#!/usr/bin/env bash
# The Linux release package as a game developer receives it: its exact layout and modes
# (check_package.py); the C library its programs and its simulated library need, no newer than
# Debian 11's (glibc_floor.py); then, unpacked, its programs run on this machine and, given the
# Debian 11 system of scripts/bullseye/system.sh, inside it (tests/packages/linux_runs.sh: every
# ending beside the simulated library, courier-configure, the Python example client, the real
# releases of the platform's Linux library). On this machine, with the stand-in platform client
# that the native build makes (tests/real/stand_in_client.cpp), the whole case table of
# tests/real/beside_client.py runs through each of those releases too.
#
# Given NEWER_COURIER too (a courier linked on this newer machine), the floor check must refuse it,
# and inside Debian 11 it must fail to start the way docs/calling-courier.md says: exit status 1,
# the loader's "version `GLIBC_...' not found" on standard error.
#
#   linux_package.sh BUILD_DIR LIBRARY_CACHE CLIENT [DEBIAN11_SYSTEM [NEWER_COURIER]]
#                    (BUILD_DIR has made its package target; CLIENT is the stand-in's steamclient.so)
set -uo pipefail

if [[ $# -lt 3 || $# -gt 5 ]]; then
  echo "usage: linux_package.sh BUILD_DIR LIBRARY_CACHE CLIENT [DEBIAN11_SYSTEM [NEWER_COURIER]]" >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
cache="$2"
client="$3"
system="${4:-}"
newer="${5:-}"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$(mktemp -d /tmp/courier-linux-package.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# shellcheck source=tests/lib/check.sh
source "$here/../lib/check.sh"

# The oldest C library the package's programs start with: Debian 11's, or older.
floor=2.31

package="$work/package"
/usr/bin/python3 "$here/check_package.py" linux-x86_64 "$build" "$package" || exit 1
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

/usr/bin/python3 "$here/glibc_floor.py" "$floor" "$package/courier" "$package/courier-doctor" \
  "$package/developer-tools/courier-check" "$package/developer-tools/courier-configure" \
  "$package/simulated-platform/libsteam_api.so" || failures=$((failures + 1))
if [[ -n "$newer" ]]; then
  /usr/bin/python3 "$here/glibc_floor.py" --rejects "$floor" "$newer" || failures=$((failures + 1))
fi

check "strings finds \"courier $version\" in courier" \
  grep -qx "courier $version" <(strings "$package/courier")

echo "-- on this machine ($(ldd --version | head -1))"
"$here/linux_runs.sh" "$package" "$cache" "$version" || failures=$((failures + 1))
tools="$package/developer-tools"
/usr/bin/python3 "$here/../real/beside_client.py" "$package" "$tools/courier-check" \
  "$tools/courier-configure" "$client" "$cache" || failures=$((failures + 1))

if [[ -n "$system" ]]; then
  # What the runs need, laid out as in the checkout, seen as /src inside the system.
  inside="$work/debian11"
  mkdir -p "$inside/tests" "$inside/real"
  cp -r "$root/tests/packages" "$root/tests/real" "$root/tests/lib" "$inside/tests/"
  cp -a "$package" "$inside/package"
  (cd "$cache" && find . -path './sdk-*/linux64/libsteam_api.so' -exec cp --parents {} \
    "$inside/real/" \;) || exit 1
  echo "-- inside Debian 11 ($("$root/scripts/bullseye/run.sh" "$system" "$inside" ldd --version |
    head -1))"
  "$root/scripts/bullseye/run.sh" "$system" "$inside" \
    bash tests/packages/linux_runs.sh package real "$version" || failures=$((failures + 1))

  if [[ -n "$newer" ]]; then
    mkdir -p "$inside/newer"
    cp "$newer" "$inside/newer/courier"
    cp "$package/simulated-platform/libsteam_api.so" "$inside/newer/"
    "$root/scripts/bullseye/run.sh" "$system" "$inside" \
      sh -c 'newer/courier -achv ACH_WIN_ONE_GAME; echo "status $?" >newer/status' \
      >"$work/newer.out" 2>"$work/newer.err"
    check "inside Debian 11, a courier linked on this machine does not start: status 1" \
      grep -qx 'status 1' "$inside/newer/status"
    check "inside Debian 11, the loader says why on standard error" \
      grep -q "version \`GLIBC_2\.3[0-9]*' not found" "$work/newer.err"
  fi
fi
exit $((failures > 0))
