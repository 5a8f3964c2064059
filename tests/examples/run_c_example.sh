#!/usr/bin/env bash
# shellcheck disable=SC2317 # same() runs through check()
# The C client (clients/c/courier_client.h and .c) on Windows: a copy of its two files, taken out
# of the repository as a game takes them, built with the test game (tests/examples/c_game.c) by
# mingw-w64 for x86_64 (and compiled as 32-bit C++ too, as a game may), then run under wine64 from
# a game folder with a space in its name, beside courier.exe and the simulated steam_api64.dll of
# a 64-bit build; or, with --arch x86, the game built for i686 (CLIENT_EXE, built beforehand:
# the emulated PC of scripts/emulated-pc/ has no compiler) run under 32-bit Wine beside the
# 32-bit courier.exe and steam_api.dll:
#   - its check value equals courier-check.exe's for the same score text;
#   - achv, finding courier.exe beside the example's own executable: the whole journal;
#   - score: the whole journal (the upload and its success), complete when the example returns,
#     so it waited for courier to end; the notice is a real message box here, not journaled;
#   - every ending of a score is named from courier.exe's status by the example's table;
#   - statf: the whole journal; read: the answer parsed (an unlocked and a locked achievement, an
#     integer and a float statistic, an unknown name); batch: the whole journal, one store;
#   - clearachv and overlay: waited for, the whole journals; a page the platform does not name is
#     named from its status;
#   - leaderboards: a board's entries parsed (around the player, the top 10, an empty board), an
#     upload with force-replace and details learning its rank, a daily board made by its first
#     upload (the answers and the journals), a failed download, and 65 details refused;
#   - achievements: named ones (an unknown one among them) and every one parsed, the texts with
#     their escapes undone, and shares that never come written unknown with status 0;
#   - icons (icon_cases.sh) saved into a folder with a space in its name (PNG files, nothing else
#     left; an unknown name), every icon (one without an icon: none), one that never comes
#     (pending), one whose file cannot be written (28, the answer still parsed) and a folder that
#     does not exist (27);
#   - avatars (player_cases.sh's game) saved into a folder with a space in its name, each path
#     joined with the Windows separator, one player without an avatar;
#   - a read back that does not block the game: its loop runs frames while courier answers;
#   - without courier.exe the example reports status 1;
#   - (x64) from a folder named Игра, whose name the ANSI code page cannot spell, the example finds
#     courier.exe beside itself and starts it;
#   - read and batch with the example's temporary files in a folder named Игрок;
#   - a session (session_cases.sh) through pipes: a game's whole run (the replies, the events,
#     the whole journal), stores that fail, courier's input closed without "end"; a courier.exe
#     missing or without its library, stand-ins that close their input or end with a request
#     unanswered (each request -1), and a slow one while whose answers the game's loop went on.
# WINEPREFIX, and a running wine server, come from the caller (scripts/test-windows.sh); when
# WINEPREFIX is unset the script makes a prefix in WORK_DIR and ends its wine server when done.
#
#   run_c_example.sh [--arch x64|x86] BUILD_DIR WORK_DIR [CLIENT_EXE]
#
# Prints one line per check and exits with status 1 if any failed.
set -uo pipefail

arch=x64
if [[ "${1:-}" == --arch ]]; then
  arch=${2:-}
  shift 2
fi
if [[ $# -lt 2 || $# -gt 3 || ! "$arch" =~ ^x(64|86)$ ]]; then
  echo "usage: run_c_example.sh [--arch x64|x86] BUILD_DIR WORK_DIR [CLIENT_EXE]" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
mkdir -p "$2"
work="$(cd "$2" && pwd)"
client_exe=${3:-}
if [[ $arch == x64 ]]; then
  wine=/usr/lib/wine/wine64
  dll=steam_api64.dll
  cc=x86_64-w64-mingw32-gcc-posix
else
  wine=/usr/lib/wine/wine
  dll=steam_api.dll
  cc=i686-w64-mingw32-gcc-posix
fi
wineserver=/usr/lib/wine/wineserver
export WINEDEBUG=-all
# Without a display every message box returns at once.
unset DISPLAY WAYLAND_DISPLAY

# shellcheck source=tests/lib/check.sh
source "$(dirname "$0")/../lib/check.sh"
# shellcheck source=tests/examples/leaderboard_cases.sh
source "$(dirname "$0")/leaderboard_cases.sh"
# shellcheck source=tests/examples/achievement_cases.sh
source "$(dirname "$0")/achievement_cases.sh"
# shellcheck source=tests/examples/icon_cases.sh
source "$(dirname "$0")/icon_cases.sh"
# shellcheck source=tests/examples/session_cases.sh
source "$(dirname "$0")/session_cases.sh"
# shellcheck source=tests/examples/player_cases.sh
source "$(dirname "$0")/player_cases.sh"
same() { [[ "$1" == "$2" ]] || { printf '  expected: %q\n  got:      %q\n' "$2" "$1"; false; }; }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

game="$work/My Game"
mkdir -p "$game"
cflags=(-Wall -Wextra -Werror -O2)
sources="$work/c-game"
mkdir -p "$sources"
cp "$root/clients/c/courier_client.h" "$root/clients/c/courier_client.c" \
  "$root/tests/examples/c_game.c" "$sources/"
if [[ -n "$client_exe" ]]; then
  cp "$client_exe" "$game/courier_client.exe"
elif ! (cd "$sources" && "$cc" "${cflags[@]}" -static -o "$game/courier_client.exe" c_game.c \
  courier_client.c); then
  check "clients/c/courier_client.c builds into a game for $arch" false
  exit 1
fi
if [[ -z "$client_exe" && $arch == x64 ]]; then
  check "clients/c/courier_client.c and the game compile as 32-bit C++" \
    i686-w64-mingw32-g++-posix "${cflags[@]}" -x c++ -fsyntax-only "$sources/c_game.c" \
    "$sources/courier_client.c"
fi
cp "$build/app/courier.exe" "$build/app/$dll" "$game/"

if [[ -z "${WINEPREFIX:-}" ]]; then
  export WINEPREFIX="$work/prefix"
  "$wine" wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; exit 1; }
  trap '"$wineserver" -k 2>/dev/null; "$wineserver" -w 2>/dev/null' EXIT
fi

# The example uses the development secret unless told the build's own.
secret="$(sed -n 's/^COURIER_SCORE_CHECK_SECRET:[A-Z]*=//p' "$build/CMakeCache.txt")"
if [[ "$secret" != "dev-secret12" ]]; then
  export COURIER_SCORE_CHECK_SECRET="$secret"
fi

# Runs COMMAND (an example run that prints courier's ending) up to three times while it prints
# "-1 not-started": Wine fails a CreateProcess now and then on a busy machine, and courier never
# ran then. A start that always fails still fails its check. Keeps COMMAND's exit status.
started() {
  local output status
  for _ in 1 2 3; do
    output="$("$@")"
    status=$?
    [[ "$output" == "-1 not-started"* ]] || break
    echo "  (the example could not start courier.exe; tried again)" >&2
  done
  [[ -z "$output" ]] || printf '%s\n' "$output"
  return $status
}
client() { started timeout 120 "$wine" "$game/courier_client.exe" "$@"; }

for score in 1500 -5 007; do
  check "check value of $score is courier-check.exe's" \
    same "$(client check "$score" | tr -d '\r')" \
    "$(timeout 120 "$wine" "$build/score/courier-check.exe" "$score" | tr -d '\r')"
done

check "check value of an upload is courier-check.exe --upload's" \
  same "$(client check "1500 Highscores find force 3 -7" | tr -d '\r')" \
  "$(timeout 120 "$wine" "$build/score/courier-check.exe" --upload 1500 Highscores find force 3 -7 |
    tr -d '\r')"

STATS='GetISteamUserStats 3 5 "STEAMUSERSTATS_INTERFACE_VERSION011"'
# A store the platform takes is followed by the wait for its answer.
STORE_WAIT=("SteamAPI_RegisterCallback 1102" "deliver UserStatsStored_t result=1"
  "SteamAPI_UnregisterCallback 1102")

journal="$work/achievement.journal"
COURIER_SIM_JOURNAL="$(windows_path "$journal")" client achv ACH_WIN_ONE_GAME
status=$?
check "achv ends with status 0 (got $status)" test "$status" -eq 0
# The example does not wait: courier may still be running (for seconds in the emulated PC).
for _ in $(seq 1200); do
  grep -q '^SteamAPI_UnregisterCallback 1102' "$journal" 2>/dev/null && break
  sleep 0.05
done
check "achievement journal" same "$(tr -d '\r' <"$journal" 2>/dev/null)" "$(printf '%s\n' \
  "SteamInternal_SteamAPI_Init null" "$STATS" 'SetAchievement "ACH_WIN_ONE_GAME"' "$STATS" \
  StoreStats "${STORE_WAIT[@]}")"

journal="$work/score.journal"
# Each platform result takes about half a second, so an example that did not wait would return
# before the journal is complete.
output="$(COURIER_SIM_JOURNAL="$(windows_path "$journal")" COURIER_SIM_PUMPS=50 \
  client "$(windows_path "$game/courier.exe")" score 1500 Highscores | tr -d '\r')"
status=$?
check "score ends with status 0 and prints courier's 0 (got $status, $output)" \
  test "$status $output" = "0 0 done"
check "score accepted, journal complete on return" \
  same "$(tr -d '\r' <"$journal" 2>/dev/null)" "$(printf '%s\n' \
    "SteamInternal_SteamAPI_Init null" "$STATS" 'FindLeaderboard "Highscores" -> 1' \
    "SteamAPI_RegisterCallResult 1104 1" \
    "deliver LeaderboardFindResult_t 1 found=true leaderboard=1001 ioFailure=false" \
    "$STATS" "UploadLeaderboardScore 1001 1 1500 null 0 -> 2" \
    "SteamAPI_RegisterCallResult 1106 2" \
    "deliver LeaderboardScoreUploaded_t 2 success=true ioFailure=false" "$STATS" StoreStats \
    "${STORE_WAIT[@]}")"

journal="$work/float.journal"
rm -f "$journal"
COURIER_SIM_JOURNAL="$(windows_path "$journal")" client statf FeetTraveled 1523.5
for tick in $(seq 1200); do
  grep -q '^SteamAPI_UnregisterCallback 1102' "$journal" 2>/dev/null && break
  # A courier whose journal has not begun within 30 s was never started (seen now and then under
  # Wine, as for courier-check.exe in tests/windows): it is started once more.
  if [[ $tick -eq 600 && ! -e "$journal" ]]; then
    COURIER_SIM_JOURNAL="$(windows_path "$journal")" client statf FeetTraveled 1523.5
  fi
  sleep 0.05
done
check "float statistic journal" same "$(tr -d '\r' <"$journal" 2>/dev/null)" "$(printf '%s\n' \
  "SteamInternal_SteamAPI_Init null" "$STATS" 'SetStat "FeetTraveled" float 1523.5' "$STATS" \
  StoreStats "${STORE_WAIT[@]}")"

output="$(COURIER_SIM_ACHIEVEMENTS=ACH_WIN_ONE_GAME=unlocked,ACH_TRAVEL_FAR_ACCUM=locked \
  COURIER_SIM_STATS=NumGames=12,FeetTraveled=float:1523.5 \
  client read ACH_WIN_ONE_GAME ACH_TRAVEL_FAR_ACCUM NumGames FeetTraveled ACH_TYPO | tr -d '\r')"
check "read back parsed" same "$output" "$(printf '%s\n' "0 done" "ACH_WIN_ONE_GAME true" \
  "ACH_TRAVEL_FAR_ACCUM false" "NumGames 12" "FeetTraveled 1523.5" "ACH_TYPO unknown")"

journal="$work/batch.journal"
rm -f "$journal"
output="$(COURIER_SIM_JOURNAL="$(windows_path "$journal")" client batch "-achv ACH_WIN_ONE_GAME" \
  "-stats NumGames 12" "-statf FeetTraveled 1523.5" | tr -d '\r')"
check "batch ends with 0 done (got $output)" test "$output" = "0 done"
check "batch journal, one store" same "$(tr -d '\r' <"$journal" 2>/dev/null)" "$(printf '%s\n' \
  "SteamInternal_SteamAPI_Init null" "$STATS" 'SetAchievement "ACH_WIN_ONE_GAME"' \
  'SetStat "NumGames" 12' 'SetStat "FeetTraveled" float 1523.5' "$STATS" StoreStats \
  "${STORE_WAIT[@]}")"

journal="$work/clearachv.journal"
rm -f "$journal"
output="$(COURIER_SIM_JOURNAL="$(windows_path "$journal")" client clearachv ACH_WIN_ONE_GAME |
  tr -d '\r')"
check "clearachv ends with 0 done (got $output)" test "$output" = "0 done"
check "clearachv journal, complete on return" same "$(tr -d '\r' <"$journal" 2>/dev/null)" \
  "$(printf '%s\n' "SteamInternal_SteamAPI_Init null" "$STATS" \
    'ClearAchievement "ACH_WIN_ONE_GAME"' "$STATS" StoreStats "${STORE_WAIT[@]}")"
journal="$work/overlay.journal"
rm -f "$journal"
output="$(COURIER_SIM_JOURNAL="$(windows_path "$journal")" client overlay Achievements |
  tr -d '\r')"
check "overlay ends with 0 done (got $output)" test "$output" = "0 done"
check "overlay journal, nothing stored" same "$(tr -d '\r' <"$journal" 2>/dev/null)" \
  "$(printf '%s\n' "SteamInternal_SteamAPI_Init null" 'GetISteamFriends 3 5 "SteamFriends015"' \
    'ActivateGameOverlay "Achievements"')"
check "overlay of a page the platform does not name is 26 overlay-page-unknown" \
  same "$(client overlay Inventory | tr -d '\r')" "26 overlay-page-unknown"

# Every ending of a score: the name the example prints, courier's status, the courier.exe to start
# (in "$work") and the settings of the simulated platform (or the example's secret). Results that
# never come are given up by a copy set to a one-second limit.
mkdir -p "$work/Slow Game" "$work/No Library"
cp "$build/app/$dll" "$work/Slow Game/"
cp "$build/app/courier.exe" "$work/No Library/"
timeout 120 "$wine" "$build/app/courier-configure.exe" --result-timeout-seconds 1 \
  --store-confirmation-seconds 1 --extras-timeout-seconds 1 --output \
  "$(windows_path "$work/Slow Game/courier.exe")" "$(windows_path "$game/courier.exe")" >/dev/null
endings=(
  "done|0|My Game|"
  "check-refused|5|My Game|COURIER_SCORE_CHECK_SECRET=wrong12secrt"
  "no-such-leaderboard|6|My Game|COURIER_SIM_FIND=notfound"
  "no-leaderboard-handle|7|My Game|COURIER_SIM_FIND=nohandle"
  "upload-refused|8|My Game|COURIER_SIM_UPLOAD=fail"
  "find-timed-out|9|Slow Game|COURIER_SIM_FIND=never"
  "upload-timed-out|10|Slow Game|COURIER_SIM_UPLOAD=never"
  "find-failed|11|My Game|COURIER_SIM_FIND=nocall"
  "upload-failed|12|My Game|COURIER_SIM_UPLOAD=ioerror"
  "store-refused|14|My Game|COURIER_SIM_STORE=refused"
  "stored-values-rejected|20|My Game|COURIER_SIM_STORED=invalidparam"
  "store-not-confirmed|22|Slow Game|COURIER_SIM_STORED=never"
  "not-initialised|4|My Game|COURIER_SIM_INIT=fail"
  "no-interface|1|My Game|COURIER_SIM_INTERFACES=missing"
  "no-platform-library|3|No Library|"
  "not-started|-1|No Game|"
)
for row in "${endings[@]}"; do
  IFS='|' read -r ending expected folder setting <<<"$row"
  # shellcheck disable=SC2086 # setting is zero or one NAME=VALUE word
  run=(started)
  [[ $expected != -1 ]] || run=()
  output="$("${run[@]}" env $setting timeout 120 "$wine" "$game/courier_client.exe" \
    "$(windows_path "$work/$folder/courier.exe")" score 7 Highscores 2>/dev/null | tr -d '\r')"
  check "${setting:-no setting} ($folder) is $expected $ending" same "$output" "$expected $ending"
done

# A session (tests/examples/session_cases.sh) through pipes to courier.exe: the game's whole run
# (the replies, the events, the whole journal), stores that fail, courier's input closed without
# "end"; a courier.exe missing, one without its library (3), stand-ins that close their input or
# end with a request unanswered (each request -1), and a slow one, while whose answers the game's
# loop kept running frames.
session_client() {  # session_client COMMAND...: as client, again while courier.exe did not start
  local output
  for _ in 1 2 3; do
    output="$(timeout 120 "$wine" "$game/courier_client.exe" "$@" 2>/dev/null | tr -d '\r')"
    [[ "$output" == "not ready"* ]] || break
    echo "  (the example could not start courier.exe; tried again)" >&2
  done
  printf '%s\n' "$output"
}
with_app() {
  COURIER_SIM_ACHIEVEMENTS=ACH_WIN_ONE_GAME=unlocked,ACH_TRAVEL_FAR_ACCUM=locked \
    COURIER_SIM_STATS=NumGames=12,FeetTraveled=float:1523.5 "$@"
}
journal="$work/session.journal"
rm -f "$journal"
check "session: unlock, set, store (its event), read back, leaderboards, end" \
  same "$(COURIER_SIM_JOURNAL="$(windows_path "$journal")" with_app session_client session \
    ACH_WIN_ONE_GAME NumGames 12)" "$(session_answer ready 0 0 0 true 12 0)"
check "session journal, complete when the session has ended" \
  same "$(tr -d '\r' <"$journal" 2>/dev/null)" "$(session_journal)"
check "a session whose stores fail: 21, and their events" \
  same "$(COURIER_SIM_STORED=fail session_client session ACH_WIN_ONE_GAME NumGames 12)" \
  "$(session_answer ready 0 0 21 unknown unknown 21)"
journal="$work/session-closed.journal"
rm -f "$journal"
check "session input closed without end: courier stores what was pending and ends" \
  same "$(COURIER_SIM_JOURNAL="$(windows_path "$journal")" session_client session-closed \
    ACH_WIN_ONE_GAME NumGames 12)" "$(printf '%s\n' ready "-achv ACH_WIN_ONE_GAME: 0 done" \
    "-stats NumGames 12: 0 done" "event achievement ACH_WIN_ONE_GAME 0 0" "event stored 0" \
    "ended 0 done")"
check "session input closed without end: the journal, the store last" \
  same "$(tr -d '\r' <"$journal" 2>/dev/null)" "$(printf '%s\n' \
    "SteamInternal_SteamAPI_Init null" "${SESSION_EVENTS[@]}" "$STATS" \
    'SetAchievement "ACH_WIN_ONE_GAME"' "$STATS" 'SetStat "NumGames" 12' "$STATS" StoreStats \
    "SteamAPI_RegisterCallback 1102" "deliver UserStatsStored_t result=1" \
    'deliver UserAchievementStored_t "ACH_WIN_ONE_GAME" 0 0' "SteamAPI_UnregisterCallback 1102" \
    "${SESSION_ENDED[@]}")"
mkdir -p "$work/Fake Session"
# Built beside a courier_client.exe that was built elsewhere (the emulated PC has no compiler).
if [[ -n "$client_exe" ]]; then
  cp "$(dirname "$client_exe")/fake_session.exe" "$work/Fake Session/courier.exe" ||
    check "the stand-in for courier.exe -session is there" false
else
  fake_session_source | "$cc" -Wall -Wextra -Werror -O2 -static -x c \
    -o "$work/Fake Session/courier.exe" - || check "the stand-in for courier.exe -session is built" false
fi
fake="$(windows_path "$work/Fake Session/courier.exe")"
for row in "not ready|-1|-1|$(windows_path "$work/No Game/courier.exe")|" \
  "not ready|-1|3|$(windows_path "$work/No Library/courier.exe")|" \
  "ready|0|0|$fake|deaf" "ready|0|0|$fake|mute"; do
  IFS='|' read -r ready first ended program mode <<<"$row"
  check "a session with ${mode:-$program}: each request -1 (the first $first), ended $ended" \
    same "$(FAKE_SESSION=$mode timeout 120 "$wine" "$game/courier_client.exe" "$program" session \
      ACH_WIN_ONE_GAME NumGames 12 2>/dev/null | tr -d '\r')" \
    "$(session_answer "$ready" "$first" -1 -1 missing missing "$ended")"
done
check "a session with a slow courier answered" \
  same "$(FAKE_SESSION=slow COURIER_EXAMPLE_FRAMES=1 timeout 120 "$wine" \
    "$game/courier_client.exe" "$fake" session ACH_WIN_ONE_GAME NumGames 12 \
    2>"$work/slow-session.err" | tr -d '\r')" "$(printf '%s\n' ready \
    "-achv ACH_WIN_ONE_GAME: 0 done" "-stats NumGames 12: 0 done" "store: 0 done" \
    "-read - ACH_WIN_ONE_GAME NumGames: 0 done" "ACH_WIN_ONE_GAME missing" "NumGames missing" \
    "-showleaderboards: 0 done" "ended 0 done")"
frames="$(tr -d '\r' <"$work/slow-session.err" | sed -n 's/^session: \([0-9]*\) frames$/\1/p')"
check "the game's loop ran while the slow courier answered (${frames:-no} frames)" \
  test "${frames:-0}" -gt 30

# Leaderboards (tests/examples/leaderboard_cases.sh): entries parsed (names and details; the runs
# whose names include one never known start the copy set to one second), an upload with
# force-replace and details learning its rank, a daily board made by its first upload, an empty
# board, the download's failure, and more than 64 details refused without starting courier.
slow="$(windows_path "$work/Slow Game/courier.exe")"
check "entries around the player parsed" same "$(with_board client "$slow" entries Highscores \
  find around -1 1 | tr -d '\r')" "$(around_answer)"
check "the top 10 of a board parsed" same "$(with_board client "$slow" entries Highscores find \
  global 1 10 | tr -d '\r')" "$(top_answer)"
check "an empty board is status 0 with no entry" same "$(with_empty_board client entries \
  Highscores find global 1 10 | tr -d '\r')" "$(empty_answer)"
journal="$work/upload.journal"
check "upload force-replace with details learns its rank" \
  same "$(COURIER_SIM_JOURNAL="$(windows_path "$journal")" with_board client upload 1500 \
    Highscores find force 3 -7 | tr -d '\r')" "$(upload_answer)"
check "upload journal" same "$(tr -d '\r' <"$journal" 2>/dev/null)" "$(upload_journal)"
journal="$work/spaced.journal"
check "upload to a board whose name holds a space (between double quotes)" \
  same "$(COURIER_SIM_JOURNAL="$(windows_path "$journal")" with_board client upload 1500 \
    "Feet Traveled" find force 3 -7 | tr -d '\r')" "$(upload_answer)"
check "its journal finds the one board" same "$(tr -d '\r' <"$journal" 2>/dev/null)" \
  "$(spaced_upload_journal)"
daily="$(client daily | tr -d '\r')"
check "today's board is named from the date (UTC)" same "$daily" "$(date -u +Daily_%Y%m%d)"
journal="$work/daily.journal"
check "the first upload to today's board makes it" \
  same "$(COURIER_SIM_JOURNAL="$(windows_path "$journal")" COURIER_SIM_UPLOADED=changed:1:0 \
    client upload 1500 "$daily" create:descending:numeric best | tr -d '\r')" "$(daily_answer)"
check "daily board journal" same "$(tr -d '\r' <"$journal" 2>/dev/null)" \
  "$(daily_journal "$daily")"
check "a failed download is 25 download-failed" same "$(COURIER_SIM_DOWNLOAD=ioerror client \
  entries Highscores find friends | tr -d '\r')" "25 download-failed"
journal="$work/refused.journal"
# shellcheck disable=SC2046 # the details are separate arguments
output="$(COURIER_SIM_JOURNAL="$(windows_path "$journal")" timeout 120 "$wine" \
  "$game/courier_client.exe" upload 1 Highscores find force $(seq 65) | tr -d '\r')"
check "65 details are refused, courier not started" \
  test "$output" = "-1 not-started" -a ! -e "$journal"

# Achievements (tests/examples/achievement_cases.sh): named ones and every one parsed, texts with
# their escapes undone; shares that never come (the copy set to one second) are unknown.
check "achievements listed and parsed" same "$(with_achievements client achievements ACH_WIN \
  ACH_TYPO ACH_SECRET | tr -d '\r')" "$(achievements_answer)"
check "every achievement listed" same "$(with_achievements client achievements | tr -d '\r')" \
  "$(achievements_every_answer)"
check "achievements whose shares never come: each unknown, status 0" \
  same "$(COURIER_SIM_PERCENTAGES_REQUEST=never with_achievements client "$slow" achievements \
    ACH_WIN ACH_TYPO ACH_SECRET | tr -d '\r')" "$(achievements_unshared_answer)"

# Icons (tests/examples/icon_cases.sh), into folders with a space in their names; the one that
# never comes is given up by the copy set to one second.
icons="$work/Icon Files"
rm -rf "$icons" "$work/Every Icon" "$work/Pending Icon" "$work/Unwritten Icon"
mkdir -p "$icons" "$work/Every Icon" "$work/Pending Icon" "$work/Unwritten Icon/ACH_WIN.png"
check "icons saved, an unknown name" same "$(with_icons client icons "$(windows_path "$icons")" \
  ACH_WIN ACH_SECRET ACH_TYPO | tr -d '\r')" "$(icons_answer "0 done" "$(windows_path "$icons")" \
  "\\" ACH_WIN:file ACH_SECRET:file ACH_TYPO:unknown)"
check "the icons are PNG files, nothing else left" png_files "$icons" ACH_SECRET ACH_WIN
icons="$work/Every Icon"
check "every icon, one without an icon none" same "$(COURIER_SIM_ICON_FETCH=later with_icons \
  client icons "$(windows_path "$icons")" | tr -d '\r')" "$(icons_answer "0 done" \
  "$(windows_path "$icons")" "\\" ACH_WIN:file ACH_SECRET:file ACH_PLAIN:none)"
check "every icon, the PNG files" png_files "$icons" ACH_SECRET ACH_WIN
check "an icon that never comes is pending" same "$(COURIER_SIM_ICON_FETCH=never with_icons \
  client "$slow" icons "$(windows_path "$work/Pending Icon")" ACH_WIN | tr -d '\r')" \
  "$(icons_answer "0 done" "" "" ACH_WIN:pending)"
# A folder where ACH_WIN's file would go: the file cannot take its place.
icons="$work/Unwritten Icon"
check "an icon file not written is 28, the answer parsed" same "$(with_icons client icons \
  "$(windows_path "$icons")" ACH_WIN ACH_SECRET | tr -d '\r')" "$(icons_answer \
  "28 icon-not-written" "$(windows_path "$icons")" "\\" ACH_WIN:unwritten ACH_SECRET:file)"
check "icons into a folder that does not exist is 27 icon-folder-unusable" \
  same "$(with_icons client icons "$(windows_path "$work/No Such Folder")" ACH_WIN | tr -d '\r')" \
  "27 icon-folder-unusable"

# Avatars (tests/examples/player_cases.sh), into a folder with a space in its name.
player_game "$work/Players"
avatars="$work/Avatar Files"
rm -rf "$avatars"
mkdir -p "$avatars"
check "avatars saved, one without an avatar" same "$(COURIER_SIM_GAME="$(windows_path \
  "$work/Players/avatars.txt")" client avatars "$(windows_path "$avatars")" small $PLAYER $STRANGER \
  $FRIEND | tr -d '\r')" "$(printf '%s\n' "0 done" \
  "$PLAYER $(windows_path "$avatars")\\$PLAYER-small.png" "$STRANGER none" \
  "$FRIEND $(windows_path "$avatars")\\$FRIEND-small.png")"
check "the avatars are PNG files, nothing else left" png_files "$avatars" "$FRIEND-small" \
  "$PLAYER-small"

# From a folder whose name the ANSI code page cannot spell, courier.exe is found beside the
# example and started (Wine reads the Unix names as UTF-8).
if [[ $arch == x64 ]]; then
  mkdir -p "$work/Игра"
  cp "$game/courier_client.exe" "$game/courier.exe" "$game/$dll" "$work/Игра/"
  output="$(LANG=C.UTF-8 started timeout 120 "$wine" "$work/Игра/courier_client.exe" score 1500 \
    Highscores | tr -d '\r')"
  check "score from a folder named Игра is 0 done" same "$output" "0 done"
fi

# Read back and a batch through files in a temporary folder whose name the ANSI code page cannot
# spell, as a player's profile on a Western system with a Cyrillic user name.
mkdir -p "$work/Игрок"
profile=(env LANG=C.UTF-8 TMP="$(windows_path "$work/Игрок")" TEMP="$(windows_path "$work/Игрок")")
output="$(started "${profile[@]}" COURIER_SIM_ACHIEVEMENTS=ACH_WIN_ONE_GAME=unlocked \
  COURIER_SIM_STATS=NumGames=12 timeout 120 "$wine" "$game/courier_client.exe" read \
  ACH_WIN_ONE_GAME NumGames | tr -d '\r')"
check "read back through a folder named Игрок" same "$output" "$(printf '%s\n' "0 done" \
  "ACH_WIN_ONE_GAME true" "NumGames 12")"
journal="$work/profile-batch.journal"
rm -f "$journal"
output="$(started "${profile[@]}" COURIER_SIM_JOURNAL="$(windows_path "$journal")" timeout 120 \
  "$wine" "$game/courier_client.exe" batch "-achv ACH_WIN_ONE_GAME" "-stats NumGames 3" | tr -d '\r')"
check "batch through a folder named Игрок ends with 0 done (got $output)" test "$output" = "0 done"
check "batch through a folder named Игрок, journal" same "$(tr -d '\r' <"$journal" 2>/dev/null)" \
  "$(printf '%s\n' "SteamInternal_SteamAPI_Init null" "$STATS" 'SetAchievement "ACH_WIN_ONE_GAME"' \
    'SetStat "NumGames" 3' "$STATS" StoreStats "${STORE_WAIT[@]}")"

# The game's loop runs frames (10 ms each) while courier answers a read back; each platform
# result takes about half a second.
output="$(started env COURIER_SIM_ACHIEVEMENTS=ACH_WIN_ONE_GAME=unlocked COURIER_SIM_STATS=NumGames=12 \
  COURIER_SIM_PUMPS=50 timeout 120 "$wine" "$game/courier_client.exe" read-in-frames \
  ACH_WIN_ONE_GAME NumGames 2>"$work/frames.err" | tr -d '\r')"
check "read back while the game's loop runs, parsed" same "$output" "$(printf '%s\n' "0 done" \
  "ACH_WIN_ONE_GAME true" "NumGames 12")"
frames="$(tr -d '\r' <"$work/frames.err" | sed -n 's/^read: \([0-9]*\) frames$/\1/p')"
check "the game's loop ran while courier answered (${frames:-no} frames)" test "${frames:-0}" -gt 1

client "$(windows_path "$work/No Game/courier.exe")" achv ACH_WIN_ONE_GAME
status=$?
check "achv without courier.exe ends with status 1 (got $status)" test "$status" -eq 1

exit $((failures > 0))
