#!/usr/bin/env bash
# Runs the 32-bit Windows programs of the release build (preset windows-x86, unchanged) in an
# emulated PC: qemu's software CPU boots a Debian 12 guest with 32-bit Wine (this machine's kernel
# cannot run 32-bit code), which runs tests/windows/in_emulated_pc.sh in one boot:
#   - the end-to-end cases of tests/windows/run_e2e.py beside both families of the simulated
#     32-bit steam_api.dll, courier-doctor.exe, and the result time limit (timeout_e2e.py);
#   - courier.exe and courier-doctor.exe beside the real 32-bit steam_api.dll of SDK 1.37, first
#     with no platform client, then with the stand-in client (tests/real/stand_in_client.cpp, built
#     here for i686) carrying the whole case table of tests/windows/beside_client.py;
#   - the 32-bit courier-configure.exe setting a 32-bit courier.exe;
#   - the C client built into a game for i686, calling the 32-bit courier.exe.
# The guest image is built once per machine and cached (scripts/emulated-pc/build-image.sh);
# every run starts from it unchanged. Installs what it needs (Debian's packages). Exits with
# status 1 if the guest reported a failure, or ended without a report (a hang stops at the
# time limit, COURIER_EMULATED_PC_SECONDS, 2700 by default).
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root" || exit 1
scripts/ensure-packages.sh cmake ninja-build g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix \
  mingw-w64-tools libstb-dev python3 python3-pefile qemu-system-x86 mmdebstrap e2fsprogs gpg ||
  exit 1
command -v npm >/dev/null || scripts/ensure-packages.sh npm || exit 1

tmp="$(mktemp -d /tmp/courier-emulated-pc.XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
share="$tmp/share"
mkdir -p "$share"

log() { echo "test-windows-x86: $*"; }

for preset in windows-x86 windows-x64; do
  { cmake --preset "$preset" >"$tmp/configure-$preset.log" 2>&1 &&
    cmake --build --preset "$preset" >"$tmp/build-$preset.log" 2>&1; } ||
    { cat "$tmp/configure-$preset.log" "$tmp/build-$preset.log" 2>/dev/null; exit 1; }
done
cache="$(scripts/real-libraries.sh)" || exit 1

cflags=(-Wall -Wextra -Werror -O2 -static)
i686-w64-mingw32-gcc-posix "${cflags[@]}" -s -o "$share/launch.exe" tests/windows/launch.c ||
  exit 1
i686-w64-mingw32-gcc-posix "${cflags[@]}" -s -o "$share/pid_keeper.exe" \
  tests/windows/pid_keeper.c || exit 1
i686-w64-mingw32-g++-posix -std=c++17 "${cflags[@]}" -shared -s -o "$share/steamclient.dll" \
  tests/real/stand_in_client.cpp || exit 1
# The C client as a game takes it: a copy of clients/c compiled with the test game.
mkdir -p "$tmp/c-game"
cp clients/c/courier_client.h clients/c/courier_client.c tests/examples/c_game.c "$tmp/c-game/"
(cd "$tmp/c-game" && i686-w64-mingw32-gcc-posix "${cflags[@]}" -o "$share/courier_client.exe" \
  c_game.c courier_client.c) ||
  { log "clients/c/courier_client.c does not build into a game for i686"; exit 1; }
# The C example's stand-in for a courier that goes wrong mid-session, beside the client.
(
  # shellcheck source=tests/examples/session_cases.sh
  source tests/examples/session_cases.sh
  fake_session_source | i686-w64-mingw32-gcc-posix -Wall -Wextra -Werror -O2 -static -x c \
    -o "$share/fake_session.exe" -
) || { log "the stand-in for courier.exe -session does not build for i686"; exit 1; }

# What the guest needs: the test scripts, the example game's pictures, the built programs and DLLs
# with their settings, the real libraries.
mkdir -p "$share/repo/tests" "$share/repo/examples/game" "$share/real"
cp -r tests/windows tests/examples tests/lib tests/real "$share/repo/tests/"
cp -r examples/game/icons "$share/repo/examples/game/"
for preset in windows-x86 windows-x64; do
  mkdir -p "$share/build/$preset"
  (cd "build/$preset" && find . -maxdepth 2 \( -name '*.exe' -o -name '*.dll' \
    -o -name CMakeCache.txt \) -exec cp --parents {} "$share/build/$preset/" \;) || exit 1
done
(cd "$cache" && find . -path './sdk-*/win*/*.dll' -exec cp --parents {} "$share/real/" \;) || exit 1
echo 'exec bash /mnt/repo/tests/windows/in_emulated_pc.sh /mnt' >"$share/run.sh"

start=$SECONDS
image="$(scripts/emulated-pc/build-image.sh)" ||
  { log "the guest image could not be built"; exit 1; }
for file in ready vmlinuz initrd.img disk.img; do
  [[ -f "$image/$file" ]] && continue
  log "build-image.sh printed $(printf '%q' "$image") where the guest image's folder belongs;" \
    "that is not a folder holding a finished image (no $file there)"
  exit 1
done
log "guest image ready in $((SECONDS - start)) s: $image"
start=$SECONDS
scripts/emulated-pc/boot.sh "$image" "$share" "${COURIER_EMULATED_PC_SECONDS:-2700}"
status=$?
log "the emulated PC ran for $((SECONDS - start)) s and ended with status $status"
if [[ -s "$share/summary" ]]; then
  echo "32-bit Windows tests in the emulated PC:"
  sed 's/^/  /' "$share/summary"
fi
exit $((status != 0))
