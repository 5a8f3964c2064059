#!/usr/bin/env bash
# shellcheck disable=SC2317 # its functions run through step() and the trap
# Builds courier for Windows and runs the Windows tests, headless:
#   - both cross builds (presets windows-x86, the release, and windows-x64, to run under wine64);
#   - static checks of the executables and simulated DLLs (tests/windows/check_pe.py), their
#     version resources included, and of the win32 and win64 release packages
#     (tests/packages/check_package.py), and a second build of the win32 package from scratch
#     giving the same bytes;
#   - end-to-end runs under wine64 beside both families of the simulated platform, and beside no
#     usable library (tests/windows/run_e2e.py);
#   - the win64 package, unpacked: each tool's --version, courier beside its simulated DLL
#     (tests/windows/package_e2e.py) and beside the platform's real client libraries, fetched into
#     a cache outside the repository by scripts/fetch-real-libraries.sh
#     (tests/windows/real_libraries.py), and there with the stand-in platform client
#     (tests/real/stand_in_client.cpp, built here with mingw) so that each released library
#     carries courier's whole case table (tests/windows/beside_client.py);
#   - the five notices as real boxes under Xvfb (tests/windows/notice_boxes.sh).
# Installs what it needs (Debian's packages; python3-pefile is for Debian's /usr/bin/python3).
# Prints a PASS/FAIL line per step and exits with status 1 if any step failed.
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root" || exit 1
scripts/ensure-packages.sh cmake ninja-build g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix \
  mingw-w64-tools libstb-dev wine64 xvfb xauth xdotool imagemagick python3 python3-pefile || exit 1
python=/usr/bin/python3
# Package members carry the commit's time, so that building a commit twice gives the same bytes.
epoch="$(git log -1 --format=%ct 2>/dev/null)" &&
  [ -n "$epoch" ] && export SOURCE_DATE_EPOCH="$epoch"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

# Without a display every message box returns at once, which the runs under wine64 rely on; the
# notice step brings its own display.
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all
tmp="$(mktemp -d /tmp/courier-windows-tests.XXXXXX)"
export WINEPREFIX="$tmp/prefix"
cleanup() {
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

summary=()
failed=0
step() {
  local name="$1"
  shift
  local start=$SECONDS
  echo "== $name"
  if "$@"; then
    summary+=("PASS  $name ($((SECONDS - start)) s)")
  else
    summary+=("FAIL  $name ($((SECONDS - start)) s)")
    failed=1
  fi
}
finish() {
  echo
  echo "Windows tests:"
  printf '  %s\n' "${summary[@]}"
  echo "  total $SECONDS s"
  exit "$failed"
}

build() {
  cmake --preset "$1" >"$tmp/configure-$1.log" 2>&1 || { cat "$tmp/configure-$1.log"; return 1; }
  cmake --build --preset "$1"
}

release_packages() {
  # Both Windows packages, checked and unpacked for the runs under wine64 that follow.
  local preset kind
  for preset in windows-x86:win32 windows-x64:win64; do
    kind=${preset#*:}
    preset=${preset%%:*}
    # A package of an earlier version left in the build folder is not this build's.
    rm -f "build/$preset"/courier-*-"$kind".zip
    cmake --build --preset "$preset" --target package >"$tmp/package-$kind.log" 2>&1 ||
      { cat "$tmp/package-$kind.log"; return 1; }
    "$python" tests/packages/check_package.py "$kind" "build/$preset" "$tmp/package-$kind" ||
      return 1
  done
  # The release package built once more from scratch: the same bytes.
  { cmake --preset windows-x86 --fresh -B "$tmp/windows-x86-again" &&
    cmake --build "$tmp/windows-x86-again" --target package; } >"$tmp/package-again.log" 2>&1 ||
    { cat "$tmp/package-again.log"; return 1; }
  cmp build/windows-x86/courier-*-win32.zip "$tmp/windows-x86-again"/courier-*-win32.zip ||
    { echo "a second build of the win32 package gives other bytes"; return 1; }
}

prepare_wine() {
  x86_64-w64-mingw32-gcc-posix -Wall -Wextra -Werror -O2 -static -s \
    -o "$tmp/launch.exe" tests/windows/launch.c || return 1
  # The stand-in platform client and the process it is said to run in, for beside_client.py.
  x86_64-w64-mingw32-gcc-posix -Wall -Wextra -Werror -O2 -static -s \
    -o "$tmp/pid_keeper.exe" tests/windows/pid_keeper.c || return 1
  x86_64-w64-mingw32-g++-posix -std=c++17 -Wall -Wextra -Werror -O2 -static -shared -s \
    -o "$tmp/steamclient64.dll" tests/real/stand_in_client.cpp || return 1
  "$wine" wineboot -i >"$tmp/wineboot.log" 2>&1 || { cat "$tmp/wineboot.log"; return 1; }
  # Kept up between runs: a run then takes a tenth of a second instead of a second.
  "$wineserver" -p
  # Wine's relay trace, limited to the one call, shows each notice's text, caption and style.
  "$wine" reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ \
    /d 'user32.MessageBoxA' /f >/dev/null 2>&1
}


notice_boxes() {
  # The server started without a display would keep every later box off the screen.
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  xvfb-run -a -s '-screen 0 1024x768x24' \
    tests/windows/notice_boxes.sh build/windows-x64 "$tmp/notices"
}

step "build windows-x86" build windows-x86
step "build windows-x64" build windows-x64
if [[ $failed -ne 0 ]]; then
  finish
fi
step "PE checks x86" "$python" tests/windows/check_pe.py x86 build/windows-x86
step "PE checks x64" "$python" tests/windows/check_pe.py x64 build/windows-x64
step "32-bit calling convention" "$python" tests/windows/thiscall_check.py . "$tmp/thiscall"
step "release packages" release_packages
step "wine prefix and launcher" prepare_wine
if [[ $failed -ne 0 ]]; then
  finish
fi
step "end to end under wine64" "$python" tests/windows/run_e2e.py build/windows-x64 \
  build/windows-x86 "$tmp/launch.exe" "$tmp/e2e"
step "C example under wine64" tests/examples/run_c_example.sh build/windows-x64 "$tmp/c-example"
step "win64 package under wine64" "$python" tests/windows/package_e2e.py build/windows-x64 \
  "$tmp/package-win64" "$tmp/package-runs"
step "beside the real libraries" "$python" tests/windows/real_libraries.py "$tmp/package-win64" \
  "$tmp/package-win32" "$tmp/real"
step "beside the real libraries, with a stand-in client" "$python" tests/windows/beside_client.py \
  "$tmp/package-win64" "$tmp/package-win64/developer-tools/courier-check.exe" \
  "$tmp/package-win64/developer-tools/courier-configure.exe" "$tmp/steamclient64.dll" \
  "$tmp/launch.exe" "$tmp/pid_keeper.exe" "$tmp/beside-client"
step "courier-configure under wine64" "$python" tests/windows/configure_e2e.py build/windows-x64 \
  build/windows-x86 "$tmp/launch.exe" "$tmp/configure"
step "result time limit under wine64" "$python" tests/windows/timeout_e2e.py build/windows-x64 \
  "$tmp/launch.exe" "$tmp/timeout"
step "notices under Xvfb" notice_boxes
finish
