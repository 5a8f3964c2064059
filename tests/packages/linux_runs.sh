#!/usr/bin/env bash
# shellcheck disable=SC2317 # same() runs through check()
# The unpacked Linux package's programs, run as a game developer first runs them; the same script
# runs on the host and inside the Debian 11 system (tests/packages/linux_package.sh), so it needs
# nothing but bash, coreutils, grep and python3:
#   - each tool's --version prints its name and VERSION;
#   - courier, copied with the package's simulated libsteam_api.so into a game folder, through
#     every ending of the exit status table (a copy set to a one-second result time limit by the
#     package's courier-configure for the endings of results that never come), writing nothing
#     on standard output; the whole journal of an achievement and of a batch, and the answer of
#     a read;
#   - courier-doctor there says courier can work;
#   - the package's Python client (clients/python) names each ending from courier's status;
#   - the package's simulated-platform/ folder, courier copied into it, plays its example game:
#     what one run stores, a later run reads back (no COURIER_SIM_* variable set);
#   - courier and courier-doctor beside each real release of the platform's Linux library
#     (tests/real/native_real_libraries.sh, REAL_DIR laid out as scripts/fetch-real-libraries.sh
#     lays it out).
#
#   linux_runs.sh PACKAGE_DIR REAL_DIR VERSION
#
# Prints one line per check and exits with status 1 if any failed.
set -uo pipefail

if [[ $# -ne 3 ]]; then
  echo "usage: linux_runs.sh PACKAGE_DIR REAL_DIR VERSION" >&2
  exit 2
fi
package="$(cd "$1" && pwd)"
real="$(cd "$2" && pwd)"
version=$3
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
work="$(mktemp -d /tmp/courier-linux-runs.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# shellcheck source=tests/lib/check.sh
source "$here/../lib/check.sh"
same() { [[ "$1" == "$2" ]] || { printf '  expected: %q\n  got:      %q\n' "$2" "$1"; false; }; }

for tool in developer-tools/courier-check developer-tools/courier-configure courier-doctor; do
  check "$tool --version prints \"${tool##*/} $version\"" \
    same "$("$package/$tool" --version 2>&1; echo "status $?")" "${tool##*/} $version
status 0"
done

# Copied as a developer would: the programs and the simulated library into one folder.
game="$work/My Game"
mkdir -p "$game" "$work/No Library"
cp -p "$package/courier" "$package/courier-doctor" "$package/simulated-platform/libsteam_api.so" \
  "$game/"
cp -p "$package/courier" "$work/No Library/"
"$package/developer-tools/courier-configure" --result-timeout-seconds 1 \
  --store-confirmation-seconds 1 --extras-timeout-seconds 1 --output "$game/courier-1s" \
  "$game/courier" >/dev/null
check "courier-configure set the copy's result time limit" \
  grep -qx 'result time limit: 1 s' <("$package/developer-tools/courier-configure" --show \
    "$game/courier-1s")

STATS='GetISteamUserStats 3 5 "STEAMUSERSTATS_INTERFACE_VERSION011"'
# A store the platform takes is followed by the wait for its answer.
STORE_WAIT=("SteamAPI_RegisterCallback 1102" "deliver UserStatsStored_t result=1"
  "SteamAPI_UnregisterCallback 1102")
(cd "$work" && COURIER_SIM_JOURNAL="$work/journal" "$game/courier" -achv ACH_WIN_ONE_GAME \
  >"$work/out" 2>&1)
status=$?
check "courier -achv beside the simulated library ends with status 0 (got $status)" \
  test "$status" -eq 0
check "courier writes nothing" test ! -s "$work/out"
check "the achievement's whole journal" same "$(cat "$work/journal" 2>/dev/null)" \
  "$(printf '%s\n' "SteamInternal_SteamAPI_Init null" "$STATS" 'SetAchievement "ACH_WIN_ONE_GAME"' \
    "$STATS" StoreStats "${STORE_WAIT[@]}")"

# Every ending: status, the courier to start (in "$work"), the simulated platform's setting, the
# command line (CHECK stands for the check value of 7).
check7="$("$package/developer-tools/courier-check" 7)"
endings=(
  "0|My Game/courier||-score 7 Highscores CHECK"
  "1|My Game/courier|COURIER_SIM_INTERFACES=missing|-achv ACH_WIN_ONE_GAME"
  "2|My Game/courier||-achv"
  "3|No Library/courier||-achv ACH_WIN_ONE_GAME"
  "4|My Game/courier|COURIER_SIM_INIT=fail|-achv ACH_WIN_ONE_GAME"
  "5|My Game/courier||-score 7 Highscores 00000000000000000000000000000000"
  "6|My Game/courier|COURIER_SIM_FIND=notfound|-score 7 Highscores CHECK"
  "7|My Game/courier|COURIER_SIM_FIND=nohandle|-score 7 Highscores CHECK"
  "8|My Game/courier|COURIER_SIM_UPLOAD=fail|-score 7 Highscores CHECK"
  "9|My Game/courier-1s|COURIER_SIM_FIND=never|-score 7 Highscores CHECK"
  "10|My Game/courier-1s|COURIER_SIM_UPLOAD=never|-score 7 Highscores CHECK"
  "11|My Game/courier|COURIER_SIM_FIND=ioerror|-score 7 Highscores CHECK"
  "12|My Game/courier|COURIER_SIM_UPLOAD=ioerror|-score 7 Highscores CHECK"
  "13|My Game/courier|COURIER_SIM_ACHIEVEMENTS=ACH_WON=locked|-achv ACH_WIN_ONE_GAME"
  "14|My Game/courier|COURIER_SIM_STORE=refused|-achv ACH_WIN_ONE_GAME"
  "15|My Game/courier||-statf FeetTraveled nan"
  "16|My Game/courier|COURIER_SIM_REQUEST=refused|-read answer.txt ACH_WIN_ONE_GAME"
  "17|My Game/courier||-read none/answer.txt ACH_WIN_ONE_GAME"
  "18|My Game/courier||-batch missing.txt"
  "19|My Game/courier||-batch refused.txt"
  "20|My Game/courier|COURIER_SIM_STORED=invalidparam|-achv ACH_WIN_ONE_GAME"
  "21|My Game/courier|COURIER_SIM_STORED=fail|-achv ACH_WIN_ONE_GAME"
  "22|My Game/courier-1s|COURIER_SIM_STORED=never|-achv ACH_WIN_ONE_GAME"
)
printf -- '-achv ACH_WIN_ONE_GAME\n-score 7 Highscores 0\n' >"$work/refused.txt"
for row in "${endings[@]}"; do
  IFS='|' read -r expected program setting command <<<"$row"
  # shellcheck disable=SC2086 # setting is zero or one NAME=VALUE word, command whole words
  (cd "$work" && env $setting timeout 30 "$work/$program" ${command//CHECK/$check7} \
    >"$work/out" 2>/dev/null)
  status=$?
  check "courier ${command%% *} (${setting:-no setting}, $program) ends with status $expected" \
    same "$status, wrote $(wc -c <"$work/out") bytes" "$expected, wrote 0 bytes"
done

# Reading back and a batch, as the release's courier writes and reads them.
answer="$(cd "$work" && COURIER_SIM_ACHIEVEMENTS=ACH_WIN_ONE_GAME=unlocked \
  COURIER_SIM_STATS=NumGames=12,FeetTraveled=float:0.1 "$game/courier" -read - ACH_WIN_ONE_GAME \
  NumGames FeetTraveled ACH_NONE; echo "status $?")"
check "courier -read - writes the answer on standard output" same "$answer" \
  "$(printf '%s\n' 'achievement ACH_WIN_ONE_GAME unlocked' 'int NumGames 12' \
    'float FeetTraveled 0.1' 'unknown ACH_NONE' 'status 0')"
printf -- '-achv ACH_WIN_ONE_GAME\r\n-statf FeetTraveled 1e10\r\n' >"$work/level end.txt"
rm -f "$work/journal"
(cd "$work" && COURIER_SIM_JOURNAL="$work/journal" "$game/courier" -batch '"level' 'end.txt"')
status=$?
check "courier -batch with a quoted path ends with status 0 (got $status)" test "$status" -eq 0
check "the batch's whole journal: its operations, one store" same "$(cat "$work/journal")" \
  "$(printf '%s\n' "SteamInternal_SteamAPI_Init null" "$STATS" 'SetAchievement "ACH_WIN_ONE_GAME"' \
    'SetStat "FeetTraveled" float 1e+10' "$STATS" StoreStats "${STORE_WAIT[@]}")"

(cd "$work" && "$game/courier-doctor" >"$work/doctor" 2>&1)
status=$?
check "courier-doctor beside the simulated library ends with status 0 (got $status)" \
  test "$status" -eq 0
check "courier-doctor says courier can work" grep -qx 'courier can work here.' "$work/doctor"

# The Python client as the package ships it.
client=(python3 "$package/clients/python/courier_client.py")
for row in "0 done|" "8 upload-refused|COURIER_SIM_UPLOAD=fail" \
  "4 not-initialised|COURIER_SIM_INIT=fail"; do
  IFS='|' read -r expected setting <<<"$row"
  # shellcheck disable=SC2086 # setting is zero or one NAME=VALUE word
  check "the package's Python client: score 7 (${setting:-no setting}) is $expected" \
    same "$(cd "$work" && env $setting timeout 30 "${client[@]}" "$game/courier" score 7 \
      Highscores 2>/dev/null)" "$expected"
done

# The folder as a developer tries it: courier beside the simulated library and its example game,
# which it remembers in the folder's simulated-game.state.
played="$work/Sim Game"
cp -rp "$package/simulated-platform" "$played"
cp -p "$package/courier" "$played/"
(cd "$work" && "$played/courier" -achv ACH_WIN_ONE_GAME)
status=$?
check "courier in simulated-platform/ unlocks the example game's achievement (got $status)" \
  test "$status" -eq 0
check "a later run reads it back unlocked" \
  same "$(cd "$work" && "$played/courier" -read - ACH_WIN_ONE_GAME ACH_TRAVEL_FAR)" \
  "$(printf '%s\n' 'achievement ACH_WIN_ONE_GAME unlocked' 'achievement ACH_TRAVEL_FAR locked')"
check "the platform remembers it in the folder's simulated-game.state" \
  test -s "$played/simulated-game.state"

"$here/../real/native_real_libraries.sh" "$package" "$real" || failures=$((failures + 1))
exit $((failures > 0))
