#!/usr/bin/env bash
# courier and courier-doctor (of a Linux build, or of the unpacked Linux package) beside each real
# release of the platform's Linux library (SDK 1.37, 1.60 and 1.62, fetched by
# scripts/fetch-real-libraries.sh). No platform client runs here, so initialisation fails: courier
# must start, bind, initialise and end with status 4 writing nothing; courier-doctor must name the
# release's initialiser and report the failure. A copy of each cut in half (a broken download)
# never reaches the loader: status 3 from both, and the doctor says it is cut short.
#
#   native_real_libraries.sh PROGRAM_DIR LIBRARY_CACHE   (PROGRAM_DIR holds courier, courier-doctor)
set -uo pipefail

programs="$(cd "$1" && pwd)"
cache="$2"
work="$(mktemp -d /tmp/courier-real-libraries.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# shellcheck source=tests/lib/check.sh
source "$(dirname "$0")/../lib/check.sh"

for release in 1.37:SteamAPI_Init 1.60:SteamInternal_SteamAPI_Init 1.62:SteamInternal_SteamAPI_Init; do
  sdk=${release%%:*}
  initialiser=${release#*:}
  folder="$work/sdk-$sdk"
  mkdir -p "$folder"
  cp "$cache/sdk-$sdk/linux64/libsteam_api.so" "$programs/courier" "$programs/courier-doctor" \
    "$folder/"
  # The library writes its own complaints on standard error; courier itself writes nothing.
  (cd "$work" && "$folder/courier" -achv ACH_WIN_ONE_GAME >"$folder/out" 2>"$folder/err")
  status=$?
  check "SDK $sdk: courier -achv ends with status 4, not initialised (got $status)" test "$status" -eq 4
  check "SDK $sdk: courier writes nothing on standard output" test ! -s "$folder/out"
  (cd "$work" && "$folder/courier-doctor" >"$folder/doctor" 2>/dev/null)
  status=$?
  check "SDK $sdk: courier-doctor ends with status 1 (got $status)" test "$status" -eq 1
  check "SDK $sdk: courier-doctor names $initialiser" grep -q "^initialiser: $initialiser " \
    "$folder/doctor"
  check "SDK $sdk: courier-doctor reports the failed initialisation" \
    grep -q "^initialisation: failed" "$folder/doctor"
  cut="$folder/cut"
  mkdir -p "$cut"
  cp "$programs/courier" "$programs/courier-doctor" "$cut/"
  size=$(stat -c %s "$folder/libsteam_api.so")
  head -c $((size / 2)) "$folder/libsteam_api.so" >"$cut/libsteam_api.so"
  (cd "$work" && timeout 10 "$cut/courier" -achv ACH_WIN_ONE_GAME >"$cut/out" 2>&1)
  status=$?
  check "SDK $sdk cut in half: courier ends with status 3 (got $status)" test "$status" -eq 3
  check "SDK $sdk cut in half: courier writes nothing" test ! -s "$cut/out"
  (cd "$work" && timeout 10 "$cut/courier-doctor" >"$cut/doctor" 2>/dev/null)
  status=$?
  check "SDK $sdk cut in half: courier-doctor ends with status 3 (got $status)" test "$status" -eq 3
  check "SDK $sdk cut in half: courier-doctor says it is cut short" \
    grep -q "^  not loaded: .*: cut short: " "$cut/doctor"
done
exit $((failures > 0))
