#!/usr/bin/env bash
# The switch to the platform's own SDK (COURIER_PLATFORM_INCLUDE_DIR, COURIER_PLATFORM_LIBRARY),
# proved with a folder laid out as an SDK from the project's own stand-in: our header as
# include/steam/steam_api.h, the simulated platform's import library under lib/ and its DLL under
# bin/. A windows-x64 build configured against that folder must compile with its header, link its
# import library (and not build the in-tree simulated platform), and run under wine64 with the DLL
# from the folder beside courier.exe.
#
#   vendor_sdk.sh SOURCE_DIR X64_BUILD_DIR WORK_DIR
#
# WINEPREFIX comes from the caller.
set -euo pipefail

source_dir="$(cd "$1" && pwd)"
x64="$(cd "$2" && pwd)"
mkdir -p "$3"
work="$(cd "$3" && pwd)"
: "${WINEPREFIX:?WINEPREFIX must name the prefix to use}"

failures=0
fail() {
  echo "FAIL vendor SDK: $1"
  failures=$((failures + 1))
}

sdk="$work/sdk"
mkdir -p "$sdk/include/steam" "$sdk/lib/win64" "$sdk/bin/win64"
cp "$source_dir/platform/steam/steam_api.h" "$sdk/include/steam/"
cp "$x64/platform/libsteam_api64.dll.a" "$sdk/lib/win64/"
cp "$x64/platform/steam_api64.dll" "$sdk/bin/win64/"

build="$work/build"
cmake --preset windows-x64 -S "$source_dir" -B "$build" \
  -DCOURIER_PLATFORM_INCLUDE_DIR="$sdk/include" \
  -DCOURIER_PLATFORM_LIBRARY="$sdk/lib/win64/libsteam_api64.dll.a" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configure failed"; exit 1; }
cmake --build "$build" --target courier >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "build failed"; exit 1; }

# The headers each object was compiled from, as the compiler reported them to ninja. Captured
# first: grep -q would end a pipe early, and pipefail would count that as a failure.
deps="$(ninja -C "$build" -t deps)"
if ! grep -q "$sdk/include/steam/steam_api.h" <<<"$deps"; then
  fail "nothing was compiled with the SDK's steam/steam_api.h"
fi
if grep -q "$source_dir/platform/steam/steam_api.h" <<<"$deps"; then
  fail "something was compiled with the project's own platform/steam/steam_api.h"
fi
if [[ -e "$build/platform/steam_api64.dll" ]]; then
  fail "the in-tree simulated platform was built for courier"
fi
imports="$(x86_64-w64-mingw32-objdump -p "$build/app/courier.exe")"
if ! grep -q 'DLL Name: steam_api64.dll' <<<"$imports"; then
  fail "courier.exe does not import steam_api64.dll"
fi

game="$work/game"
mkdir -p "$game"
cp "$build/app/courier.exe" "$sdk/bin/win64/steam_api64.dll" "$game/"
journal="$work/journal.txt"
rm -f "$journal"
status=0
COURIER_SIM_JOURNAL="Z:${journal//\//\\}" WINEDEBUG=-all \
  /usr/lib/wine/wine64 "$game/courier.exe" -achv ACH_VENDOR >/dev/null 2>&1 || status=$?
expected=$'SteamAPI_Init\nSteamUserStats\nSetAchievement "ACH_VENDOR"\nSteamUserStats\nStoreStats'
if [[ $status -ne 0 ]]; then
  fail "courier.exe exited with status $status"
fi
if [[ "$(cat "$journal" 2>/dev/null)" != "$expected" ]]; then
  fail "journal differs: $(tr '\n' '|' <"$journal" 2>/dev/null)"
fi

if [[ $failures -eq 0 ]]; then
  echo "ok   vendor SDK: built against the SDK folder, imports steam_api64.dll, runs"
fi
exit $((failures > 0))
