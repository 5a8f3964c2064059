#!/usr/bin/env bash
# shellcheck disable=SC2317 # same() runs through check()
# The client modules (clients/) against a Linux build of courier on the simulated platform, each
# used as a game uses it, from a copy outside the repository (Python: the module beside a game
# script that imports it; Node.js: the package packed, installed offline into a fresh folder and
# required by name), each started with a courier in a folder with a space in its name:
#   - the papers' exit status table has the statuses 0 to 33, each once, and each client's table
#     of names has one per status, the same names in every client;
#   - the Node.js package installs only its module and its package.json;
#   - the client's check value equals courier-check's for the same score text;
#   - an achievement is unlocked (the whole journal) and the client does not wait for courier;
#   - a score is submitted and accepted (the whole journal, the notice included), and the journal
#     is complete when the client returns: it waited for courier to end;
#   - every ending of a score (ENDINGS below) is named from courier's status by the client's table,
#     and a courier that the system's loader refuses to start (status 127) is "not-started";
#   - a score that is not a 32-bit integer in the client's language (REFUSED_* below) is refused
#     and courier is not started (no journal), and the two ends of the range are submitted;
#   - without courier.exe the client reports status 1 and writes nothing on standard error;
#   - a float statistic is set (the whole journal): the client writes the value as courier reads it;
#   - a read back is parsed into the client's dictionary (an unlocked and a locked achievement, an
#     integer and a float statistic, a name the platform does not know), and a read whose
#     statistics never come is a status with no values;
#   - clearachv and overlay are waited for (the whole journals), and their refusals (13, 26) named
#     from their statuses;
#   - achievements listed and parsed (titles and descriptions with escapes undone, hidden, unlock
#     times, shares; an unknown name; every achievement without names), shares that never come
#     (unknown, status 0) and statistics that are not delivered (16);
#   - icons (icon_cases.sh) saved into a folder with a space in its name (each a PNG file, nothing
#     else left; an unknown name), every icon without names (one without an icon: none, at once),
#     one that never comes (pending), one whose file cannot be written (28, the answer still
#     parsed) and a folder that does not exist (27);
#   - a batch is carried out in one run (the whole journal: its operations, one store), and a
#     batch with a value that is no number or a line that is no operation is named by its status;
#     the answer and the batch files are in the client's temporary folder, whose name has a
#     space, and the client removes them;
#   - leaderboards (the board of leaderboard_cases.sh): the entries around the player and the top
#     10 parsed (names with escapes undone, details, the player's rank, the table), an empty board,
#     an upload with force-replace and details learning its rank and a daily board made by its
#     first upload (the answers and the whole journals), the download's failures and arguments
#     courier refuses named from their statuses, and numbers the verbs would refuse (not 32-bit
#     integers, 65 details) refused by the client without starting courier;
#   - other players and the whole game (player_cases.sh): avatars saved (the player's own without
#     an id, ids in order, one without an avatar, a repeated one, one loaded later, one that never
#     loads, a file not written: 28, a folder that does not exist: 27), the entries of chosen
#     players (in the board's order, the ids passed on), the players online, global totals and
#     their days (int and float, an unknown name), another player's achievements with their
#     unlock times and statistics, the reset that keeps achievements (its journal, and as a
#     batch line), the endings of each (31, 32, 33 ...) named from courier's status, and sizes,
#     ids, counts of ids and days refused by the client without starting courier; and (Python,
#     Node.js, C#) a session asked for the players, an entry, totals and another's statistic;
#   - without a path, the client starts courier (not courier.exe) beside its own executable, or,
#     an unfrozen Python game, a Node.js game that is not packaged, beside its main script;
#   - (C# and C, each a copy of its module compiled with a small game outside the repository) a
#     read back that does not block the game: its loop runs frames while a slow courier answers;
#   - a session (Python, Node.js, C#, and the C client built for Linux) for a game's whole run
#     (session_cases.sh): an achievement unlocked, a statistic set, a store asked for and its
#     event heard, a read back (-read -), the leaderboards shown and the end (the replies, the
#     events and the whole journal); a store that fails (21, its event too); the game closing
#     courier's input without "end" (courier stores what was pending and ends: the whole
#     journal); sessions that never hang: a courier missing, one without its library (3), and one
#     that stops reading its input mid-session (each request still waiting, and each later one,
#     is -1; the C client is not ended by SIGPIPE); and a slow courier, while whose answers the
#     game's loop kept running frames.
#   - a non-blocking call (Python: a Future; Node.js: a Promise) while the game's loop runs
#     frames, and the blocking forms of Node.js (Sync) waited for;
# Clients: Python (/usr/bin/python3), Node.js (/usr/bin/node), C# (mcs and mono), C (cc).
#
#   run_examples.sh NATIVE_BUILD_DIR
#
# Prints one line per check and exits with status 1 if any failed.
set -uo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: run_examples.sh NATIVE_BUILD_DIR" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
work="$(mktemp -d /tmp/courier-examples.XXXXXX)"
trap 'rm -rf "$work"' EXIT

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

# The page -showleaderboards opens, as the build has it.
page_address="$(sed -n 's/^COURIER_OVERLAY_PAGE_ADDRESS:[A-Z]*=//p' "$build/CMakeCache.txt")"
# The clients use the development secret unless told the build's own.
secret="$(sed -n 's/^COURIER_SCORE_CHECK_SECRET:[A-Z]*=//p' "$build/CMakeCache.txt")"
if [[ "$secret" != "dev-secret12" ]]; then
  export COURIER_SCORE_CHECK_SECRET="$secret"
fi

game="$work/My Game"
mkdir -p "$game" "$work/No Library"
# The clients' temporary folder, for the answer of -read and the file of -batch.
export TMPDIR="$work/Temp Files"
mkdir -p "$TMPDIR"
cp "$build/app/courier" "$build/app/libsteam_api.so" "$game/"
cp "$build/app/courier" "$work/No Library/"
# Result, store and extras time limits of one second, so that the endings of answers that never
# come are quick.
"$build/app/courier-configure" --result-timeout-seconds 1 --store-confirmation-seconds 1 \
  --extras-timeout-seconds 1 --output "$game/courier-1s" "$game/courier" >/dev/null

# Every ending of a score: the name the client prints, courier's status, the courier to start
# (in "$work") and the settings of the simulated platform (or the client's secret).
ENDINGS=(
  "done|0|My Game/courier|"
  "check-refused|5|My Game/courier|COURIER_SCORE_CHECK_SECRET=wrong12secrt"
  "no-such-leaderboard|6|My Game/courier|COURIER_SIM_FIND=notfound"
  "no-leaderboard-handle|7|My Game/courier|COURIER_SIM_FIND=nohandle"
  "upload-refused|8|My Game/courier|COURIER_SIM_UPLOAD=fail"
  "find-timed-out|9|My Game/courier-1s|COURIER_SIM_FIND=never"
  "upload-timed-out|10|My Game/courier-1s|COURIER_SIM_UPLOAD=never"
  "find-failed|11|My Game/courier|COURIER_SIM_FIND=ioerror"
  "find-failed|11|My Game/courier|COURIER_SIM_FIND=nocall"
  "upload-failed|12|My Game/courier|COURIER_SIM_UPLOAD=ioerror"
  "upload-failed|12|My Game/courier|COURIER_SIM_UPLOAD=nocall"
  "store-refused|14|My Game/courier|COURIER_SIM_STORE=refused"
  "stored-values-rejected|20|My Game/courier|COURIER_SIM_STORED=invalidparam"
  "store-failed|21|My Game/courier|COURIER_SIM_STORED=fail"
  "store-not-confirmed|22|My Game/courier-1s|COURIER_SIM_STORED=never"
  "not-initialised|4|My Game/courier|COURIER_SIM_INIT=fail"
  "no-interface|1|My Game/courier|COURIER_SIM_INTERFACES=missing"
  "no-platform-library|3|No Library/courier|"
  "not-started|-1|No Game/courier|"
  "not-started|127|Refused/courier|"
)
# Scores each client refuses before starting courier, as its example's command line makes them
# (Python: a literal, or nan; Node.js: JSON, or NaN and the infinities; C#: text that an int
# cannot hold, as SubmitScore takes an int).
# shellcheck disable=SC2034 # read through the name REFUSED_<client>
REFUSED_python=(1.5 2.0 True "'12'" nan 2147483648 -2147483649 1099511627776)
# shellcheck disable=SC2034
REFUSED_node=(1.5 NaN Infinity -Infinity true '"12"' 2147483648 -2147483649 1099511627776)
# shellcheck disable=SC2034
REFUSED_csharp=(1.5 12abc 2147483648 -2147483649)
# Leaderboard commands each client refuses before starting courier: a range bound, a score or a
# detail that is not a 32-bit integer in its language, and 65 details.
details65="$(seq -s ' ' 65)"
# shellcheck disable=SC2034
REFUSED_LEADERBOARD_python=("entries Highscores find global 1 2147483648"
  "entries Highscores find around -1.5 1" "upload 1 Highscores find best 2147483648"
  "upload 2147483648 Highscores find best" "upload 1 Highscores find force True"
  "upload 1 Highscores find force $details65")
# shellcheck disable=SC2034
REFUSED_LEADERBOARD_node=("entries Highscores find global 1 2147483648"
  "entries Highscores find around -1.5 1" "upload 1 Highscores find best 2147483648"
  "upload 1 Highscores find force true" "upload 1 Highscores find force $details65")
# shellcheck disable=SC2034
REFUSED_LEADERBOARD_csharp=("entries Highscores find global 1 2147483648"
  "upload 1 Highscores find best -2147483649" "upload 1 Highscores find force $details65")
# The C game (tests/examples/c_game.c) reads its numbers with strtol; the module refuses 65 details
# itself (-1, checked below).
# shellcheck disable=SC2034
REFUSED_c=(1.5 12abc 2147483648 -2147483649)
# shellcheck disable=SC2034
REFUSED_LEADERBOARD_c=("entries Highscores find global 1 2147483648"
  "entries Highscores find around -1.5 1" "upload 1 Highscores find best -2147483649"
  "upload 2147483648 Highscores find best")

# A courier the system's loader refuses to start: it needs a library that is not there. The
# loader ends it with status 127, which is none of courier's own.
mkdir -p "$work/Refused"
echo 'int gone(void) { return 0; }' >"$work/Refused/gone.c"
echo 'int gone(void); int main(void) { return gone(); }' >"$work/Refused/courier.c"
cc -shared -fPIC -o "$work/Refused/libgone.so" "$work/Refused/gone.c" &&
  cc -o "$work/Refused/courier" "$work/Refused/courier.c" -L"$work/Refused" -lgone &&
  rm "$work/Refused/libgone.so" || check "a courier the loader refuses is built" false

# The game's contract: one exit status table in the papers, and a name per status in each client's
# table, the same names in every client (a score never ends with some of them, so the runs below
# cannot show it).
/usr/bin/python3 - "$root" <<'EOF' || failures=$((failures + 1))
import re, sys
from pathlib import Path
root = Path(sys.argv[1])
papers = root / "docs/exit-statuses.md"
papers = papers if papers.exists() else root / "README.md"
tables = re.findall(r"^\| Status \| Ending .*?^$", papers.read_text(), re.S | re.M)
statuses = re.findall(r"^\| (\d+) \|", tables[0] if tables else "", re.M)
ok = len(tables) == 1 and bool(statuses) and statuses == [str(n) for n in range(len(statuses))]
print(f"{'ok  ' if ok else 'FAIL'} {papers.relative_to(root)}: one exit status table, the statuses "
      f"0 to {len(statuses) - 1}, each once")
failed = not ok
# A table is indexed by the status, so it has a name up to the highest. A table starts with
# "done", "no-interface" (a session's parser has a lone "done" too).
found = []
for name in ("clients/python/courier_client.py", "clients/node/courier_client.js",
             "clients/csharp/CourierClient.cs", "clients/c/courier_client.c"):
    file = root / name
    if not file.exists():  # not moved into clients/ yet
        file = root / name.replace("clients/", "examples/")
    lists = [re.findall(r"""["']([a-z-]+)["']""", table[0]) for table in
             re.finditer(r"""(["'])done\1,\s*\1no-interface\1.*?[]}]""", file.read_text(), re.S)]
    found += lists
    counts = [len(names) for names in lists]
    ok = bool(counts) and all(count == len(statuses) for count in counts)
    print(f"{'ok  ' if ok else 'FAIL'} {file.relative_to(root)}: every name table has one name "
          f"per status ({counts})")
    failed = failed or not ok
ok = all(names == found[0] for names in found)
print(f"{'ok  ' if ok else 'FAIL'} the clients' name tables name each status alike")
sys.exit(failed or not ok)
EOF

# Each client as a game uses it, from a copy outside the repository: the Python module beside a
# small game script that imports it, the Node.js package packed and installed into a fresh
# folder and required by name. Each game script hands its command line to the module's, and has
# a command of its own: "frames COURIER" submits a score without blocking and counts the frames
# of its loop (one each 10 ms) until the score's run has ended.
python_game="$work/Python Game"
mkdir -p "$python_game"
cp "$root/clients/python/courier_client.py" "$python_game/"
cat >"$python_game/game.py" <<'EOF'
import os
import sys
import time

if os.environ.get("GAME_FROZEN"):  # as a freezer's executable has it
    sys.frozen = True
import courier_client

if sys.argv[1:2] == ["frames"]:
    courier = courier_client.Courier(
        sys.argv[2], os.environ.get("COURIER_SCORE_CHECK_SECRET", courier_client.DEV_SECRET))
    running, frames = courier.submit_score_async(7, "Highscores"), 0
    while not running.done():
        frames += 1
        time.sleep(0.01)
    print(running.result(), courier_client.ending_name(running.result()))
    print(f"{frames} frames", file=sys.stderr)
    sys.exit(0)
sys.exit(courier_client.main(sys.argv[1:]))
EOF
node_game="$work/Node Game"
mkdir -p "$node_game"
(cd "$root/clients/node" && npm pack --offline --silent --pack-destination "$work" >/dev/null) &&
  (cd "$node_game" && npm install "$work/courier-client-1.6.0.tgz" --offline --no-audit --no-fund \
    --silent >/dev/null) ||
  check "node: clients/node packs, and its tarball installs offline" false
cat >"$node_game/game.js" <<'EOF'
'use strict';
if (process.env.GAME_PACKAGED) {
  process.pkg = {}; // as a packager's executable has it
}
const client = require('courier-client');

async function frames(courierPath) {
  const courier = new client.Courier({
    path: courierPath, secret: process.env.COURIER_SCORE_CHECK_SECRET ?? client.DEV_SECRET,
  });
  let count = 0;
  const loop = setInterval(() => { count += 1; }, 10);
  const status = await courier.submitScore(7, 'Highscores');
  clearInterval(loop);
  console.log(`${status} ${client.endingName(status)}`);
  console.error(`${count} frames`);
  return 0;
}

const args = process.argv.slice(2);
(args[0] === 'frames' ? frames(args[1]) : client.main(args)).then((status) => {
  process.exitCode = status;
});
EOF
STATS='GetISteamUserStats 3 5 "STEAMUSERSTATS_INTERFACE_VERSION011"'
# A store the platform takes is followed by the wait for its answer.
STORE_WAIT=("SteamAPI_RegisterCallback 1102" "deliver UserStatsStored_t result=1"
  "SteamAPI_UnregisterCallback 1102")
achievement_journal() {
  printf '%s\n' "SteamInternal_SteamAPI_Init null" "$STATS" "SetAchievement \"$1\"" "$STATS" \
    StoreStats "${STORE_WAIT[@]}"
}
score_journal() {  # score_journal SCORE LEADERBOARD
  printf '%s\n' "SteamInternal_SteamAPI_Init null" "$STATS" \
    "FindLeaderboard \"$2\" -> 1" "SteamAPI_RegisterCallResult 1104 1" \
    "deliver LeaderboardFindResult_t 1 found=true leaderboard=1001 ioFailure=false" \
    "$STATS" "UploadLeaderboardScore 1001 1 $1 null 0 -> 2" "SteamAPI_RegisterCallResult 1106 2" \
    "deliver LeaderboardScoreUploaded_t 2 success=true ioFailure=false" \
    'MessageBoxA "Score submited to Steam!" "Message" 4096' "$STATS" StoreStats \
    "${STORE_WAIT[@]}"
}
float_journal() {  # float_journal NAME VALUE
  printf '%s\n' "SteamInternal_SteamAPI_Init null" "$STATS" "SetStat \"$1\" float $2" "$STATS" \
    StoreStats "${STORE_WAIT[@]}"
}
batch_journal() {
  printf '%s\n' "SteamInternal_SteamAPI_Init null" "$STATS" 'SetAchievement "ACH_WIN_ONE_GAME"' \
    'SetStat "NumGames" 12' 'SetStat "FeetTraveled" float 1523.5' \
    'IndicateAchievementProgress "ACH_WIN_100_GAMES" 12 100' "$STATS" StoreStats \
    "${STORE_WAIT[@]}"
}
clear_journal() {
  printf '%s\n' "SteamInternal_SteamAPI_Init null" "$STATS" "ClearAchievement \"$1\"" "$STATS" \
    StoreStats "${STORE_WAIT[@]}"
}
overlay_journal() {
  printf '%s\n' "SteamInternal_SteamAPI_Init null" 'GetISteamFriends 3 5 "SteamFriends015"' \
    "ActivateGameOverlay \"$1\""
}
with_app() {  # with_app COMMAND...: COMMAND on a platform that knows the app's names
  COURIER_SIM_ACHIEVEMENTS=ACH_WIN_ONE_GAME=unlocked,ACH_TRAVEL_FAR_ACCUM=locked \
    COURIER_SIM_STATS=NumGames=12,FeetTraveled=float:1523.5 "$@"
}
same() { [[ "$1" == "$2" ]] || { printf '  expected: %q\n  got:      %q\n' "$2" "$1"; false; }; }
wait_for() {  # wait_for FILE PATTERN: up to 10 s for a line matching PATTERN
  for _ in $(seq 200); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  false
}

# Stands in for a slow courier: ends when the test lets it (or after 30 s), then records its
# arguments.
slow_courier() {
  mkdir -p "$1"
  cat >"$1/courier" <<'EOF'
#!/bin/sh
folder=$(dirname "$0")
for _ in $(seq 600); do [ -e "$folder/release" ] && break; sleep 0.05; done
echo "$*" >"$folder/arguments"
EOF
  chmod +x "$1/courier"
}

leaderboard_checks() {  # leaderboard_checks NAME COMMAND...
  local name=$1
  shift
  local out="$work/$name" journal output value
  check "$name: entries around the player: names (escapes undone), details, rank and table" \
    same "$(with_board timeout 20 "$@" "$game/courier-1s" entries Highscores find around -1 1 \
      2>&1)" "$(around_answer)"
  check "$name: the top 10 of a board" \
    same "$(with_board timeout 20 "$@" "$game/courier-1s" entries Highscores find global 1 10 \
      2>&1)" "$(top_answer)"
  check "$name: an empty board is status 0 with no entry and no rank" \
    same "$(with_empty_board timeout 20 "$@" "$game/courier" entries Highscores find global 1 10 \
      2>&1)" "$(empty_answer)"

  # The text an upload hashes: its elements joined by single spaces, as courier-check takes them.
  check "$name: check value of an upload is courier-check --upload's" \
    same "$("$@" check "1500 Highscores find force 3 -7")" \
    "$("$build/score/courier-check" --upload 1500 Highscores find force 3 -7 2>/dev/null)"
  journal="$out/upload.journal"
  check "$name: upload force-replace with details learns its rank" \
    same "$(COURIER_SIM_JOURNAL="$journal" with_board timeout 20 "$@" "$game/courier" \
      upload 1500 Highscores find force 3 -7 2>&1)" "$(upload_answer)"
  check "$name: upload journal (the method, the details, no store)" \
    same "$(cat "$journal" 2>/dev/null)" "$(upload_journal)"
  journal="$out/spaced.journal"
  check "$name: upload to a board whose name holds a space (between double quotes)" \
    same "$(COURIER_SIM_JOURNAL="$journal" with_board timeout 20 "$@" "$game/courier" \
      upload 1500 "Feet Traveled" find force 3 -7 2>&1)" "$(upload_answer)"
  check "$name: its journal finds the one board" \
    same "$(cat "$journal" 2>/dev/null)" "$(spaced_upload_journal)"
  journal="$out/daily.journal"
  local daily
  daily="$("$@" daily)"
  check "$name: today's board is named from the date (UTC)" same "$daily" "$(date -u +Daily_%Y%m%d)"
  check "$name: the first upload to today's board makes it" \
    same "$(COURIER_SIM_JOURNAL="$journal" COURIER_SIM_UPLOADED=changed:1:0 timeout 20 "$@" \
      "$game/courier" upload 1500 "$daily" create:descending:numeric best 2>&1)" "$(daily_answer)"
  check "$name: daily board journal (found or created)" \
    same "$(cat "$journal" 2>/dev/null)" "$(daily_journal "$daily")"

  # Endings of the two verbs, named from courier's status: a download that fails or never
  # comes, an argument courier refuses (the client passes a range out of order on).
  local row expected program setting verb
  for row in "25 download-failed|My Game/courier|COURIER_SIM_DOWNLOAD=ioerror|entries Highscores find friends" \
    "25 download-failed|My Game/courier|COURIER_SIM_DOWNLOAD=nocall|entries Highscores find friends" \
    "24 download-timed-out|My Game/courier-1s|COURIER_SIM_DOWNLOAD=never|entries Highscores find global 1 3" \
    "23 argument-refused|My Game/courier||entries Highscores find global 5 1" \
    "23 argument-refused|My Game/courier||upload 1 Highscores create:sideways:numeric best" \
    "6 no-such-leaderboard|My Game/courier|COURIER_SIM_FIND=notfound|upload 1 Highscores find best" \
    "5 check-refused|My Game/courier|COURIER_SCORE_CHECK_SECRET=wrong12secrt|upload 1 Highscores find best"; do
    IFS='|' read -r expected program setting verb <<<"$row"
    # shellcheck disable=SC2086 # setting is zero or one NAME=VALUE word, verb its words
    check "$name: ${verb%% *} with ${setting:-no setting} ($program) is $expected" \
      same "$(env $setting timeout 20 "$@" "$work/$program" $verb 2>/dev/null)" "$expected"
  done

  # Numbers the verbs would refuse with 23 are refused by the client: courier is not started.
  local -n numbers="REFUSED_LEADERBOARD_$name"
  for verb in "${numbers[@]}"; do
    journal="$out/refused.journal"
    rm -f "$journal"
    # shellcheck disable=SC2086 # the verb's words are separate arguments
    output="$(COURIER_SIM_JOURNAL="$journal" timeout 20 "$@" "$game/courier" $verb 2>&1)"
    value=$?
    check "$name: ${verb:0:60} is refused, courier not started (status $value, ${output:0:60})" \
      test "$value" -eq 2 -a "${output%%:*}" = refused -a ! -e "$journal"
  done
}

# Stand in for couriers that go wrong mid-session, each answering the first request: "deaf"
# closes its input before it answers, so that the game's next writes fail while it still runs,
# and ends a moment later; "mute" reads the next request and ends without answering it.
broken_couriers() {  # broken_couriers FOLDER
  mkdir -p "$1/deaf" "$1/mute"
  # shellcheck disable=SC2016 # the stand-ins' own variables
  printf '%s\n' '#!/bin/sh' 'echo "ready 0"' 'read -r id rest' 'exec 0<&-' 'echo "done $id 0"' \
    'sleep 0.2' >"$1/deaf/courier"
  # shellcheck disable=SC2016
  printf '%s\n' '#!/bin/sh' 'echo "ready 0"' 'read -r id rest' 'echo "done $id 0"' \
    'read -r id rest' >"$1/mute/courier"
  chmod +x "$1/deaf/courier" "$1/mute/courier"
}

session_checks() {  # session_checks NAME COMMAND...
  local name=$1
  shift
  local out="$work/$name" journal
  mkdir -p "$out"
  journal="$out/session.journal"
  check "$name: session: unlock, set, store (its event), read back, leaderboards, end" \
    same "$(COURIER_SIM_JOURNAL="$journal" with_app timeout 20 "$@" "$game/courier" session \
      ACH_WIN_ONE_GAME NumGames 12 2>&1)" "$(session_answer ready 0 0 0 true 12 0)"
  check "$name: session journal, complete when the session has ended" \
    same "$(cat "$journal" 2>/dev/null)" "$(session_journal)"
  check "$name: a session whose stores fail: 21, and their events" \
    same "$(COURIER_SIM_STORED=fail timeout 20 "$@" "$game/courier" session ACH_WIN_ONE_GAME \
      NumGames 12 2>&1)" "$(session_answer ready 0 0 21 unknown unknown 21)"

  journal="$out/closed.journal"
  check "$name: input closed without end: courier stores what was pending and ends" \
    same "$(COURIER_SIM_JOURNAL="$journal" timeout 20 "$@" "$game/courier" session-closed \
      ACH_WIN_ONE_GAME NumGames 12 2>&1)" "$(printf '%s\n' ready \
      "-achv ACH_WIN_ONE_GAME: 0 done" "-stats NumGames 12: 0 done" \
      "event achievement ACH_WIN_ONE_GAME 0 0" "event stored 0" "ended 0 done")"
  check "$name: input closed without end: the journal, the store last" \
    same "$(cat "$journal" 2>/dev/null)" "$(printf '%s\n' "SteamInternal_SteamAPI_Init null" \
      "${SESSION_EVENTS[@]}" "$STATS" 'SetAchievement "ACH_WIN_ONE_GAME"' "$STATS" \
      'SetStat "NumGames" 12' "$STATS" StoreStats "SteamAPI_RegisterCallback 1102" \
      "deliver UserStatsStored_t result=1" 'deliver UserAchievementStored_t "ACH_WIN_ONE_GAME" 0 0' \
      "SteamAPI_UnregisterCallback 1102" "${SESSION_ENDED[@]}")"

  # Sessions that cannot go on never hang: each request is -1, at once or when courier ends.
  broken_couriers "$out"
  local row ready first ended program
  for row in "not ready|-1|-1|No Game/courier" "not ready|-1|3|No Library/courier" \
    "ready|0|0|$name/deaf/courier" "ready|0|0|$name/mute/courier"; do
    IFS='|' read -r ready first ended program <<<"$row"
    check "$name: a session with $program: each request -1 (the first $first), ended $ended" \
      same "$(timeout 20 "$@" "$work/$program" session ACH_WIN_ONE_GAME NumGames 12 \
        2>/dev/null)" "$(session_answer "$ready" "$first" -1 -1 missing missing "$ended")"
  done
}

# The C# and C sessions' own loop (a frame each 10 ms, the count on standard error with
# COURIER_EXAMPLE_FRAMES): it goes on while courier is slow to answer (a loop that waited for
# courier's lines would run about ten frames).
mkdir -p "$work/Slow Session"
fake_session_source | cc -x c -o "$work/Slow Session/courier" - ||
  check "the stand-in for a slow courier -session is built" false
session_loop_check() {  # session_loop_check NAME COMMAND...
  local name=$1 frames
  shift
  check "$name: a session with a slow courier answered" \
    same "$(FAKE_SESSION=slow COURIER_EXAMPLE_FRAMES=1 timeout 20 "$@" \
      "$work/Slow Session/courier" session ACH_WIN_ONE_GAME NumGames 12 2>"$work/$name/slow.err")" \
    "$(printf '%s\n' ready \
      "-achv ACH_WIN_ONE_GAME: 0 done" "-stats NumGames 12: 0 done" "store: 0 done" \
      "-read - ACH_WIN_ONE_GAME NumGames: 0 done" "ACH_WIN_ONE_GAME missing" "NumGames missing" \
      "-showleaderboards: 0 done" "ended 0 done")"
  frames="$(sed -n 's/^session: \([0-9]*\) frames$/\1/p' "$work/$name/slow.err")"
  check "$name: the game's loop ran while the slow courier answered (${frames:-no} frames)" \
    test "${frames:-0}" -gt 30
}

client_checks() {  # client_checks NAME COMMAND...
  local name=$1
  shift
  local out="$work/$name" status score journal
  mkdir -p "$out"

  for score in 1500 -5 007; do
    check "$name: check value of $score is courier-check's" \
      same "$("$@" check "$score")" "$("$build/score/courier-check" "$score" 2>/dev/null)"
  done

  journal="$out/achievement.journal"
  COURIER_SIM_JOURNAL="$journal" timeout 20 "$@" "$game/courier" achv ACH_WIN_ONE_GAME \
    >"$out/achv.out" 2>&1
  status=$?
  check "$name: achv ends with status 0 (got $status)" test "$status" -eq 0
  wait_for "$journal" '^SteamAPI_UnregisterCallback 1102$'
  check "$name: achievement journal" same "$(cat "$journal" 2>/dev/null)" \
    "$(achievement_journal ACH_WIN_ONE_GAME)"

  slow_courier "$out/slow"
  timeout 10 "$@" "$out/slow/courier" achv ACH_SLOW >"$out/slow.out" 2>&1
  status=$?
  check "$name: achv returns while courier still runs (status $status)" \
    test "$status" -eq 0 -a ! -e "$out/slow/arguments"
  touch "$out/slow/release"
  wait_for "$out/slow/arguments" .
  check "$name: achv passes -achv NAME" same "$(cat "$out/slow/arguments" 2>/dev/null)" \
    "-achv ACH_SLOW"

  for score in 1500 -5; do
    journal="$out/score$score.journal"
    # Each platform result takes about half a second, so a client that did not wait would return
    # before the journal is complete.
    COURIER_SIM_JOURNAL="$journal" COURIER_SIM_PUMPS=50 timeout 20 \
      "$@" "$game/courier" score "$score" Highscores >"$out/score.out" 2>/dev/null
    status=$?
    check "$name: score $score ends with status 0 and prints courier's 0 (got $status)" \
      same "$status $(cat "$out/score.out")" "0 0 done"
    check "$name: score $score accepted, journal complete on return" \
      same "$(cat "$journal" 2>/dev/null)" "$(score_journal "$score" Highscores)"
  done

  local row ending expected program setting
  for row in "${ENDINGS[@]}"; do
    IFS='|' read -r ending expected program setting <<<"$row"
    # shellcheck disable=SC2086 # setting is zero or one NAME=VALUE word
    env $setting timeout 20 "$@" "$work/$program" score 7 Highscores >"$out/ending.out" 2>/dev/null
    check "$name: ${setting:-no setting} ($program) is $expected $ending" \
      same "$(cat "$out/ending.out")" "$expected $ending"
  done

  local -n refused="REFUSED_$name"
  local output value
  for value in "${refused[@]}"; do
    journal="$out/refused.journal"
    rm -f "$journal"
    output="$(COURIER_SIM_JOURNAL="$journal" timeout 20 "$@" "$game/courier" score "$value" \
      Highscores 2>&1)"
    status=$?
    check "$name: score $value is refused, courier not started (status $status, $output)" \
      test "$status" -eq 2 -a "${output%%:*}" = refused -a ! -e "$journal"
  done
  for value in 2147483647 -2147483648; do
    journal="$out/edge$value.journal"
    check "$name: score $value is submitted" same "$(COURIER_SIM_JOURNAL="$journal" timeout 20 \
      "$@" "$game/courier" score "$value" Highscores 2>/dev/null)" "0 done"
    check "$name: score $value journal" same "$(cat "$journal" 2>/dev/null)" \
      "$(score_journal "$value" Highscores)"
  done

  journal="$out/float.journal"
  COURIER_SIM_JOURNAL="$journal" timeout 20 "$@" "$game/courier" statf FeetTraveled 1523.5 \
    >"$out/statf.out" 2>&1
  status=$?
  check "$name: statf ends with status 0 (got $status)" test "$status" -eq 0
  wait_for "$journal" '^SteamAPI_UnregisterCallback 1102$'
  check "$name: float statistic journal" same "$(cat "$journal" 2>/dev/null)" \
    "$(float_journal FeetTraveled 1523.5)"

  check "$name: read back parsed" same "$(with_app timeout 20 "$@" "$game/courier" \
    read ACH_WIN_ONE_GAME ACH_TRAVEL_FAR_ACCUM NumGames FeetTraveled ACH_TYPO 2>&1)" \
    "$(printf '%s\n' "0 done" "ACH_WIN_ONE_GAME true" "ACH_TRAVEL_FAR_ACCUM false" "NumGames 12" \
      "FeetTraveled 1523.5" "ACH_TYPO unknown")"
  check "$name: read whose statistics are not delivered is 16, with no values" \
    same "$(with_app env COURIER_SIM_REQUEST=error timeout 20 "$@" "$game/courier" \
      read NumGames 2>&1)" "$(printf '%s\n' "16 stats-not-received" "NumGames missing")"

  check "$name: achievements listed and parsed (texts with escapes undone, shares)" \
    same "$(with_achievements timeout 20 "$@" "$game/courier" achievements ACH_WIN ACH_TYPO \
      ACH_SECRET 2>&1)" "$(achievements_answer)"
  check "$name: every achievement listed" same "$(with_achievements timeout 20 "$@" \
    "$game/courier" achievements 2>&1)" "$(achievements_every_answer)"
  check "$name: achievements whose shares never come: each unknown, status 0" \
    same "$(with_achievements env COURIER_SIM_PERCENTAGES_REQUEST=never timeout 20 "$@" \
      "$game/courier-1s" achievements ACH_WIN ACH_TYPO ACH_SECRET 2>&1)" \
    "$(achievements_unshared_answer)"
  check "$name: achievements whose statistics are not delivered is 16, with none" \
    same "$(with_achievements env COURIER_SIM_REQUEST=error timeout 20 "$@" "$game/courier" \
      achievements ACH_WIN 2>&1)" "16 stats-not-received"

  # Icons, into folders with a space in their names.
  local icons="$out/Icon Files"
  mkdir -p "$icons" "$out/Every Icon" "$out/Pending Icon" "$out/Unwritten Icon/ACH_WIN.png"
  check "$name: icons saved, an unknown name" same "$(with_icons timeout 20 "$@" "$game/courier" \
    icons "$icons" ACH_WIN ACH_SECRET ACH_TYPO 2>&1)" \
    "$(icons_answer "0 done" "$icons" / ACH_WIN:file ACH_SECRET:file ACH_TYPO:unknown)"
  check "$name: the icons are PNG files, nothing else left" png_files "$icons" ACH_SECRET ACH_WIN
  # The platform fetching each icon: one without an icon is told at once.
  icons="$out/Every Icon"
  check "$name: every icon, one without an icon none" same "$(with_icons env \
    COURIER_SIM_ICON_FETCH=later timeout 20 "$@" "$game/courier" icons "$icons" 2>&1)" \
    "$(icons_answer "0 done" "$icons" / ACH_WIN:file ACH_SECRET:file ACH_PLAIN:none)"
  check "$name: every icon, the PNG files" png_files "$icons" ACH_SECRET ACH_WIN
  check "$name: an icon that never comes is pending" same "$(with_icons env \
    COURIER_SIM_ICON_FETCH=never timeout 20 "$@" "$game/courier-1s" icons "$out/Pending Icon" \
    ACH_WIN 2>&1)" "$(icons_answer "0 done" "" "" ACH_WIN:pending)"
  # A folder where ACH_WIN's file would go: the file cannot take its place.
  icons="$out/Unwritten Icon"
  check "$name: an icon file not written is 28, the answer parsed" same "$(with_icons timeout 20 \
    "$@" "$game/courier" icons "$icons" ACH_WIN ACH_SECRET 2>&1)" \
    "$(icons_answer "28 icon-not-written" "$icons" / ACH_WIN:unwritten ACH_SECRET:file)"
  check "$name: icons into a folder that does not exist is 27" same "$(with_icons timeout 20 \
    "$@" "$game/courier" icons "$out/No Such Folder" ACH_WIN 2>&1)" "27 icon-folder-unusable"

  journal="$out/batch.journal"
  check "$name: batch ends with 0" same "$(COURIER_SIM_JOURNAL="$journal" timeout 20 "$@" \
    "$game/courier" batch "-achv ACH_WIN_ONE_GAME" "-stats NumGames 12" \
    "-statf FeetTraveled 1523.5" "-indicate ACH_WIN_100_GAMES 12 100" 2>&1)" "0 done"
  check "$name: batch journal, one store" same "$(cat "$journal" 2>/dev/null)" "$(batch_journal)"
  local line
  for row in "15 not-a-finite-number|-statf FeetTraveled nan" \
    "19 batch-line-refused|-score 1 Highscores 0"; do
    IFS='|' read -r expected line <<<"$row"
    check "$name: a batch of \"$line\" is $expected" \
      same "$(timeout 20 "$@" "$game/courier" batch "$line" 2>/dev/null)" "$expected"
  done

  # Both are waited for: the journal is complete when the client returns.
  journal="$out/clearachv.journal"
  check "$name: clearachv ends with 0 done" same "$(COURIER_SIM_JOURNAL="$journal" timeout 20 \
    "$@" "$game/courier" clearachv ACH_WIN_ONE_GAME 2>&1)" "0 done"
  check "$name: clearachv journal, complete on return" same "$(cat "$journal" 2>/dev/null)" \
    "$(clear_journal ACH_WIN_ONE_GAME)"
  check "$name: clearachv of an achievement the app does not have is 13" \
    same "$(with_app timeout 20 "$@" "$game/courier" clearachv ACH_TYPO 2>/dev/null)" \
    "13 operation-refused"
  journal="$out/overlay.journal"
  check "$name: overlay ends with 0 done" same "$(COURIER_SIM_JOURNAL="$journal" timeout 20 \
    "$@" "$game/courier" overlay Achievements 2>&1)" "0 done"
  check "$name: overlay journal, nothing stored" same "$(cat "$journal" 2>/dev/null)" \
    "$(overlay_journal Achievements)"
  check "$name: overlay of a page the platform does not name is 26" \
    same "$(timeout 20 "$@" "$game/courier" overlay Inventory 2>/dev/null)" \
    "26 overlay-page-unknown"
  leaderboard_checks "$name" "$@"
  player_checks "$name" "$@"
  check "$name: answer and batch files removed" same "$(ls -A "$TMPDIR")" ""

  for verb in "achv ACH_WIN_ONE_GAME" "score 1 Highscores"; do
    # shellcheck disable=SC2086 # the verb's words are separate arguments
    timeout 20 "$@" "$work/No Game/courier" $verb >/dev/null 2>"$out/missing.err"
    status=$?
    check "$name: ${verb%% *} without courier ends with status 1, quietly (got $status)" \
      test "$status" -eq 1 -a ! -s "$out/missing.err"
  done
}

# A non-blocking call while the game's loop runs: a score whose platform results take about half a
# second each (a loop that waited for courier would count one frame).
score_frames_check() {  # score_frames_check NAME COMMAND...
  local name=$1 frames
  shift
  check "$name: a score started without blocking ends with 0" \
    same "$(COURIER_SIM_PUMPS=50 timeout 20 "$@" frames "$game/courier" \
      2>"$work/$name/frames.err")" "0 done"
  frames="$(sed -n 's/^\([0-9]*\) frames$/\1/p' "$work/$name/frames.err")"
  check "$name: the game's loop ran while courier did (${frames:-no} frames)" \
    test "${frames:-0}" -gt 10
}
check "node: the installed package holds its module and package.json only" \
  same "$(cd "$node_game/node_modules/courier-client" && find . -type f | sort)" \
  "$(printf '%s\n' ./courier_client.js ./package.json)"
client_checks python /usr/bin/python3 "$python_game/game.py"
session_checks python /usr/bin/python3 "$python_game/game.py"
others_session_check python /usr/bin/python3 "$python_game/game.py"
score_frames_check python /usr/bin/python3 "$python_game/game.py"
client_checks node /usr/bin/node "$node_game/game.js"
session_checks node /usr/bin/node "$node_game/game.js"
others_session_check node /usr/bin/node "$node_game/game.js"
score_frames_check node /usr/bin/node "$node_game/game.js"
# The blocking forms of Node.js (the Promise is its plain form): waited for, the answer parsed.
journal="$work/node/score-sync.journal"
check "node: scoreSync waits for courier: the journal is complete on return" \
  same "$(COURIER_SIM_JOURNAL="$journal" COURIER_SIM_PUMPS=50 timeout 20 /usr/bin/node \
    "$node_game/game.js" "$game/courier" scoreSync 1500 Highscores 2>/dev/null
    cat "$journal" 2>/dev/null)" "$(printf '%s\n' "0 done" "$(score_journal 1500 Highscores)")"
check "node: readSync parsed" same "$(with_app timeout 20 /usr/bin/node "$node_game/game.js" \
  "$game/courier" readSync ACH_WIN_ONE_GAME NumGames FeetTraveled 2>&1)" \
  "$(printf '%s\n' "0 done" "ACH_WIN_ONE_GAME true" "NumGames 12" "FeetTraveled 1523.5")"
# A call that does not block the game: its loop (a frame each 10 ms, the count on standard error)
# runs while a slow courier (each platform result about half a second) answers a read back.
frames_check() {  # frames_check NAME COMMAND...
  local name=$1 frames
  shift
  check "$name: read back while the game's loop runs, parsed" \
    same "$(with_app env COURIER_SIM_PUMPS=50 timeout 20 "$@" "$game/courier" read-in-frames \
      ACH_WIN_ONE_GAME NumGames 2>"$work/$name/frames.err")" \
    "$(printf '%s\n' "0 done" "ACH_WIN_ONE_GAME true" "NumGames 12")"
  frames="$(sed -n 's/^read: \([0-9]*\) frames$/\1/p' "$work/$name/frames.err")"
  check "$name: the game's loop ran while courier answered (${frames:-no} frames)" \
    test "${frames:-0}" -gt 1
}

# The C# and C clients as a game takes them: a copy of the module's files, outside the
# repository, compiled with a small game (tests/examples/CourierGame.cs, c_game.c).
if command -v mcs >/dev/null && command -v mono >/dev/null; then
  mkdir -p "$work/csharp-game"
  cp "$root/clients/csharp/CourierClient.cs" "$root/tests/examples/CourierGame.cs" \
    "$work/csharp-game/"
  if (cd "$work/csharp-game" && mcs -nologo -warnaserror -out:"$work/CourierGame.exe" \
    CourierClient.cs CourierGame.cs); then
    client_checks csharp mono "$work/CourierGame.exe"
    session_checks csharp mono "$work/CourierGame.exe"
    others_session_check csharp mono "$work/CourierGame.exe"
    session_loop_check csharp mono "$work/CourierGame.exe"
    frames_check csharp mono "$work/CourierGame.exe"
  else
    check "csharp: clients/csharp/CourierClient.cs compiles into a game" false
  fi
else
  check "csharp: mcs and mono are installed (Debian: mono-mcs mono-runtime)" false
fi

# The C client on Linux: every verb and the session (and the module compiles as C++ too, as a
# game may be).
mkdir -p "$work/c-game"
cp "$root/clients/c/courier_client.h" "$root/clients/c/courier_client.c" \
  "$root/tests/examples/c_game.c" "$work/c-game/"
if (cd "$work/c-game" && cc -Wall -Wextra -Werror -O2 -o "$work/courier_client" c_game.c \
  courier_client.c); then
  client_checks c "$work/courier_client"
  session_checks c "$work/courier_client"
  session_loop_check c "$work/courier_client"
  frames_check c "$work/courier_client"
  journal="$work/c/refused.journal"
  # shellcheck disable=SC2046 # the details are separate arguments
  check "c: 65 details are refused by the module, courier not started" \
    same "$(COURIER_SIM_JOURNAL="$journal" timeout 20 "$work/courier_client" "$game/courier" \
      upload 1 Highscores find force $(seq 65); [[ ! -e "$journal" ]] || echo started)" \
    "-1 not-started"
  for verb in "${REFUSED_PLAYERS_MODULE_c[@]}"; do
    rm -f "$journal"
    # shellcheck disable=SC2086 # the verb's words are separate arguments
    check "c: ${verb:0:50} is refused by the module, courier not started" \
      same "$(COURIER_SIM_JOURNAL="$journal" timeout 20 "$work/courier_client" "$game/courier" \
        $verb; [[ ! -e "$journal" ]] || echo started)" "-1 not-started"
  done
  # Names the game joined with runs of spaces: each space makes an element of its own.
  if (cd "$work/c-game" && cc -fsanitize=address,undefined -fno-sanitize-recover=all -g -O1 \
    -o "$work/courier_client_asan" c_game.c courier_client.c); then
    timeout 20 "$work/courier_client_asan" "$game/courier" read "NumGames$(printf '%200s')x" \
      >/dev/null 2>"$work/c/asan.err"
    status=$?
    check "c: names with runs of spaces are passed without a fault (status $status)" \
      test "$status" -lt 2 -a ! -s "$work/c/asan.err"
  else
    check "c: the game builds with the address sanitizer" false
  fi
else
  check "c: clients/c/courier_client.c builds into a game for Linux" false
fi
check "c: clients/c/courier_client.c and the game compile for Linux as C++" \
  c++ -Wall -Wextra -Werror -O2 -x c++ -fsyntax-only -I"$work/c-game" "$work/c-game/c_game.c" \
  "$work/c-game/courier_client.c"

# Without a path, each client starts courier (not courier.exe: this is Linux) in the game's folder:
# beside the executable that runs it (the C# program; a frozen Python game's, a packaged Node.js
# game's: a link to the interpreter there), else beside the game's main script, run by the
# system's interpreter (whose folder has no courier).
default_path_check() {  # default_path_check NAME COMMAND...
  local name=$1
  shift
  check "$name: without a path, starts courier beside its executable" \
    same "$(cd "$work" && timeout 20 "$@" score 7 Highscores 2>/dev/null)" "0 done"
}
ln -s /usr/bin/python3 "$game/python3"
cp "$python_game/game.py" "$python_game/courier_client.py" "$game/"
GAME_FROZEN=1 default_path_check python "$game/python3" "$python_game/game.py"
check "python: without a path, unfrozen, starts courier beside the game's main script" \
  same "$(cd "$work" && timeout 20 /usr/bin/python3 "$game/game.py" score 7 Highscores \
    2>/dev/null)" "0 done"
# Node.js finds its executable through /proc/self/exe, which names a hard link, not a symbolic one.
node="$(readlink -f /usr/bin/node)"
ln "$node" "$game/node" 2>/dev/null || cp "$node" "$game/node"
GAME_PACKAGED=1 default_path_check node "$game/node" "$node_game/game.js"
cp "$node_game/game.js" "$game/"
check "node: without a path, not packaged, starts courier beside the game's main script" \
  same "$(cd "$work" && NODE_PATH="$node_game/node_modules" timeout 20 /usr/bin/node \
    "$game/game.js" score 7 Highscores 2>/dev/null)" "0 done"
if [[ -f "$work/CourierGame.exe" ]]; then
  cp "$work/CourierGame.exe" "$game/"
  default_path_check csharp mono "$game/CourierGame.exe"
fi
if [[ -f "$work/courier_client" ]]; then
  cp "$work/courier_client" "$game/"
  default_path_check c "$game/courier_client"
  check "c: without a path, a session starts courier beside its executable" \
    same "$(cd "$work" && timeout 20 "$game/courier_client" session-closed ACH_WIN_ONE_GAME \
      NumGames 12 2>/dev/null | tail -1)" "ended 0 done"
fi

exit $((failures > 0))
