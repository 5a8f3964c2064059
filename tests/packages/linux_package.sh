#!/usr/bin/env bash
# The Linux release package as a game developer receives it: its exact layout and modes
# (check_package.py), then, unpacked, each tool's --version, courier and courier-doctor beside the
# package's simulated libsteam_api.so, and the same two beside each real release of the platform's
# Linux library (tests/real/native_real_libraries.sh) and, with the stand-in platform client that
# the native build makes (tests/real/stand_in_client.cpp), the whole case table of
# tests/real/beside_client.py through each of those releases.
#
#   linux_package.sh BUILD_DIR LIBRARY_CACHE CLIENT   (BUILD_DIR has made its package target;
#                                                     CLIENT is the stand-in's steamclient.so)
set -uo pipefail

build="$(cd "$1" && pwd)"
cache="$2"
client="$3"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d /tmp/courier-linux-package.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# shellcheck source=tests/lib/check.sh
source "$here/../lib/check.sh"

package="$work/package"
/usr/bin/python3 "$here/check_package.py" linux-x86_64 "$build" "$package" || exit 1
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

for tool in developer-tools/courier-check developer-tools/courier-configure courier-doctor; do
  check "$tool --version prints \"${tool##*/} $version\"" \
    test "$("$package/$tool" --version 2>&1; echo "status $?")" = "${tool##*/} $version
status 0"
done

# Copied as a developer would: the programs and the simulated library into one folder.
game="$work/game"
mkdir -p "$game"
cp -p "$package/courier" "$package/courier-doctor" "$package/simulated-platform/libsteam_api.so" \
  "$game/"
(cd "$work" && COURIER_SIM_JOURNAL="$work/journal" "$game/courier" -achv ACH_WIN_ONE_GAME \
  >"$work/out" 2>&1)
status=$?
check "courier -achv beside the simulated library ends with status 0 (got $status)" \
  test "$status" -eq 0
check "courier writes nothing" test ! -s "$work/out"
check "the journal shows the achievement" grep -qx 'SetAchievement "ACH_WIN_ONE_GAME"' \
  "$work/journal"
check "the journal shows statistics stored" grep -qx 'StoreStats' "$work/journal"
(cd "$work" && "$game/courier-doctor" >"$work/doctor" 2>&1)
status=$?
check "courier-doctor beside the simulated library ends with status 0 (got $status)" \
  test "$status" -eq 0
check "courier-doctor says courier can work" grep -qx 'courier can work here.' "$work/doctor"

"$here/../real/native_real_libraries.sh" "$package" "$cache" || failures=$((failures + 1))
tools="$package/developer-tools"
/usr/bin/python3 "$here/../real/beside_client.py" "$package" "$tools/courier-check" \
  "$tools/courier-configure" "$client" "$cache" || failures=$((failures + 1))
exit $((failures > 0))
