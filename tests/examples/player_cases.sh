# shellcheck shell=bash
# Sourced by run_examples.sh: the verbs about other players and the whole game (avatars, the
# entries of chosen players, the players online, global statistics, another player's achievements
# and statistics, the reset that keeps achievements) on the simulated platform, and what an example
# client prints for them (see each client's "avatars", "entries ... users", "players",
# "globalstats", "readuser" and "resetstats" commands). work, game, same, check and the
# leaderboard's cases (leaderboard_cases.sh) come from the sourcing script.
# shellcheck disable=SC2154 # work and game are the sourcing script's
#
# Three people: the player and a friend with an avatar each (the one picture, served at each
# size), another player with none; the friend's achievements and statistics are known, the
# other player keeps them private. Two statistics with totals over all players and three days of
# them, today's first.
FRIEND=76561197960265740
STRANGER=76561197960265750
# player_game FOLDER: writes FOLDER/game.txt, and the picture it names, for each group of cases
# (a part per verb, so that each stands on its own).
player_game() {
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  mkdir -p "$1"
  cp "$root/examples/game/icons/win.png" "$1/face.png"
  printf '%s\n' "player $PLAYER \"Ada Player\" avatar=face.png" \
    "friend $FRIEND \"Bob Friend\" avatar=face.png" "user $STRANGER \"Dee Stranger\"" \
    >"$1/avatars.txt"
  printf '%s\n' 'stat NumGames int global=1200 history=40,30,20' \
    'stat FeetTraveled float global=1523.5 history=0.5,0.25,8' >"$1/global.txt"
  printf '%s\n' "player $PLAYER \"Ada Player\"" 'achievement ACH_WIN' 'achievement ACH_LOSE' \
    'stat NumGames int' 'stat FeetTraveled float' \
    "friend $FRIEND \"Bob Friend\" achievements=ACH_WIN:1700000500 stats=NumGames=12,FeetTraveled=2.5" \
    "user $STRANGER \"Dee Stranger\" private" >"$1/others.txt"
}
# status_answer ENDING LINE...: what a client prints: the status and its ending, then LINEs.
status_answer() { printf '%s\n' "$@"; }
reset_journal() {  # the whole journal of -resetstats: the reset keeps the achievements, one store
  printf '%s\n' "SteamInternal_SteamAPI_Init null" "$STATS" "ResetAllStats false" "$STATS" \
    StoreStats "${STORE_WAIT[@]}"
}

# Values each client refuses before starting courier (the C module refuses some itself: -1,
# checked by run_examples.sh): sizes, ids, counts of ids and days no verb takes.
ids101="$(seq -s ' ' 76561197960265001 76561197960265101)"
# shellcheck disable=SC2034 # read through the name REFUSED_PLAYERS_<client>
REFUSED_PLAYERS_python=("avatars . huge" "avatars . small 0" "avatars . small 18446744073709551616"
  "avatars . small -1" "avatars . small 1.5" "avatars . large $ids101" "entries Highscores find users"
  "entries Highscores find users $ids101" "globalstats 61 NumGames" "globalstats -1 NumGames"
  "globalstats 1.5 NumGames" "globalstats 7" "readuser 0" "readuser True" "readuser '12'")
# shellcheck disable=SC2034
REFUSED_PLAYERS_node=("avatars . huge" "avatars . small 0" "avatars . small 18446744073709551616"
  "avatars . small -1" "avatars . small 1.5" "avatars . small 12x" "avatars . large $ids101"
  "entries Highscores find users" "globalstats 61 NumGames" "globalstats 1.5 NumGames"
  "globalstats 7" "readuser 0" "readuser 0x10")
# shellcheck disable=SC2034
REFUSED_PLAYERS_csharp=("avatars . huge" "avatars . small 0" "avatars . small 18446744073709551616"
  "avatars . small -1" "avatars . large $ids101" "entries Highscores find users"
  "globalstats 61 NumGames" "globalstats -1 NumGames" "globalstats 7" "readuser 0"
  "readuser +5")
# The C game refuses what it cannot hold; the module refuses the rest (-1, courier not started).
# shellcheck disable=SC2034
REFUSED_PLAYERS_c=("avatars . small 18446744073709551616" "avatars . small -1" "readuser +5"
  "globalstats 1.5 NumGames")
# shellcheck disable=SC2034
REFUSED_PLAYERS_MODULE_c=("avatars . huge" "avatars . small 0" "avatars . large $ids101"
  "entries Highscores find users" "entries Highscores find users $ids101"
  "globalstats 61 NumGames" "globalstats -1 NumGames" "globalstats 7" "readuser 0")

player_checks() {  # player_checks NAME COMMAND...
  local name=$1
  shift
  local out="$work/$name/players" folder journal row expected setting verb
  player_game "$out"

  # Avatars, into folders with a space in their names: the player's own without an id; ids in
  # order, one without an avatar, one repeated.
  folder="$out/Own Avatar"
  mkdir -p "$folder" "$out/Avatar Files" "$out/Pending Avatar" \
    "$out/Unwritten Avatar/$FRIEND-medium.png"
  check "$name: the player's own avatar" same "$(COURIER_SIM_GAME="$out/avatars.txt" timeout 20 \
    "$@" "$game/courier" avatars "$folder" large 2>&1)" \
    "$(status_answer "0 done" "$PLAYER $folder/$PLAYER-large.png")"
  check "$name: the own avatar is a PNG file, nothing else left" png_files "$folder" \
    "$PLAYER-large"
  folder="$out/Avatar Files"
  check "$name: avatars in the order asked, none, a repeated id" \
    same "$(COURIER_SIM_GAME="$out/avatars.txt" COURIER_SIM_AVATAR_LOAD=later timeout 20 "$@" \
      "$game/courier" avatars "$folder" small "$FRIEND" "$STRANGER" "$FRIEND" 2>&1)" \
    "$(status_answer "0 done" "$FRIEND $folder/$FRIEND-small.png" "$STRANGER none" \
      "$FRIEND $folder/$FRIEND-small.png")"
  check "$name: the avatars are PNG files" png_files "$folder" "$FRIEND-small"
  check "$name: an avatar that never loads is pending" \
    same "$(COURIER_SIM_GAME="$out/avatars.txt" COURIER_SIM_AVATAR_LOAD=never timeout 20 "$@" \
      "$game/courier-1s" avatars "$out/Pending Avatar" medium "$FRIEND" 2>&1)" \
    "$(status_answer "0 done" "$FRIEND pending")"
  folder="$out/Unwritten Avatar"
  check "$name: an avatar file not written is 28, the answer parsed" \
    same "$(COURIER_SIM_GAME="$out/avatars.txt" timeout 20 "$@" "$game/courier" avatars \
      "$folder" medium "$FRIEND" "$PLAYER" 2>&1)" \
    "$(status_answer "28 icon-not-written" "$FRIEND unwritten" "$PLAYER $folder/$PLAYER-medium.png")"
  check "$name: avatars into a folder that does not exist is 27" \
    same "$(COURIER_SIM_GAME="$out/avatars.txt" timeout 20 "$@" "$game/courier" avatars \
      "$out/No Such Folder" small 2>&1)" "27 icon-folder-unusable"

  # The entries of chosen players, in the board's order (a player without an entry has none),
  # the ids passed on in the order given.
  journal="$out/users.journal"
  check "$name: entries of chosen players, answered as the other ranges" \
    same "$(COURIER_SIM_JOURNAL="$journal" with_board timeout 20 "$@" "$game/courier-1s" \
      entries Highscores find users 76561197960265733 76561197960265799 "$PLAYER" 2>&1)" \
    "$(printf '%s\n' "0 done" "board 5 descending numeric" "$(entry_lines 3 5)" "rank 3" \
      "$(table_lines 3 5)")"
  check "$name: the download asks for the three ids" \
    grep -qx "DownloadLeaderboardEntriesForUsers 1001 3 76561197960265733 76561197960265799 $PLAYER -> 2" \
    "$journal"
  check "$name: entries of a board whose name holds a space" \
    same "$(with_board timeout 20 "$@" "$game/courier-1s" entries "Feet Traveled" find users \
      "$PLAYER" 2>&1 | head -3)" "$(printf '%s\n' "0 done" "board 5 descending numeric" \
      "$(entry_lines 3)")"

  check "$name: the players online" same "$(COURIER_SIM_PLAYERS_ONLINE=4242 timeout 20 "$@" \
    "$game/courier" players 2>&1)" "$(status_answer "0 done" "players 4242")"

  check "$name: global totals and their days, an int and a float statistic, an unknown name" \
    same "$(COURIER_SIM_GAME="$out/global.txt" timeout 20 "$@" "$game/courier" globalstats 2 \
      NumGames FeetTraveled Typo 2>&1)" "$(status_answer "0 done" "NumGames int 1200 40,30" \
      "FeetTraveled float 1523.5 0.5,0.25" "Typo unknown")"
  check "$name: global totals without days" \
    same "$(COURIER_SIM_GAME="$out/global.txt" timeout 20 "$@" "$game/courier" globalstats 0 \
      FeetTraveled 2>&1)" "$(status_answer "0 done" "FeetTraveled float 1523.5 -")"

  check "$name: another player's achievements (unlock times) and statistics, an unknown name" \
    same "$(COURIER_SIM_GAME="$out/others.txt" timeout 20 "$@" "$game/courier" readuser \
      "$FRIEND" ACH_WIN ACH_LOSE NumGames FeetTraveled ACH_TYPO 2>&1)" \
    "$(status_answer "0 done" "ACH_WIN unlocked 1700000500" "ACH_LOSE locked 0" "NumGames 12" \
      "FeetTraveled 2.5" "ACH_TYPO unknown")"
  check "$name: another player's every achievement" \
    same "$(COURIER_SIM_GAME="$out/others.txt" timeout 20 "$@" "$game/courier" readuser \
      "$FRIEND" 2>&1)" "$(status_answer "0 done" "ACH_WIN unlocked 1700000500" "ACH_LOSE locked 0")"

  journal="$out/reset.journal"
  check "$name: resetstats ends with 0 done" same "$(COURIER_SIM_JOURNAL="$journal" timeout 20 \
    "$@" "$game/courier" resetstats 2>&1)" "0 done"
  check "$name: resetstats journal: the achievements kept, one store" \
    same "$(cat "$journal" 2>/dev/null)" "$(reset_journal)"
  journal="$out/reset-batch.journal"
  check "$name: a batch of -resetstats carries it out" \
    same "$(COURIER_SIM_JOURNAL="$journal" timeout 20 "$@" "$game/courier" batch -resetstats \
      2>&1; cat "$journal" 2>/dev/null)" "$(printf '%s\n' "0 done" "$(reset_journal)")"

  # The endings, named from courier's status: what the platform did not deliver.
  for row in "33 user-stats-not-received|COURIER_SIM_GAME=$out/others.txt|readuser $STRANGER" \
    "33 user-stats-not-received|COURIER_SIM_USER_STATS=otheruser|readuser $FRIEND" \
    "16 stats-not-received|COURIER_SIM_REQUEST=error|readuser $FRIEND" \
    "31 global-stats-not-received|COURIER_SIM_GLOBAL_STATS=fail|globalstats 1 NumGames" \
    "31 global-stats-not-received|COURIER_SIM_GLOBAL_STATS=nocall|globalstats 1 NumGames" \
    "32 players-not-counted|COURIER_SIM_PLAYERS_COUNT=fail|players" \
    "32 players-not-counted|COURIER_SIM_PLAYERS_COUNT=ioerror|players" \
    "25 download-failed|COURIER_SIM_DOWNLOAD=ioerror|entries Highscores find users $PLAYER" \
    "13 operation-refused|COURIER_SIM_RESET=refused|resetstats" \
    "1 no-interface|COURIER_SIM_INTERFACES=nofriends|avatars $out small"; do
    IFS='|' read -r expected setting verb <<<"$row"
    # shellcheck disable=SC2086 # setting is one NAME=VALUE word, verb its words
    check "$name: ${verb%% *} with $setting is $expected" \
      same "$(env "$setting" timeout 20 "$@" "$game/courier" $verb 2>/dev/null)" "$expected"
  done
  check "$name: global totals that never come are 31" \
    same "$(COURIER_SIM_GLOBAL_STATS=never timeout 20 "$@" "$game/courier-1s" globalstats 1 \
      NumGames 2>/dev/null)" "31 global-stats-not-received"

  # What the verbs would refuse with 23 (or 2) is refused by the client: courier is not started.
  local -n refused="REFUSED_PLAYERS_$name"
  local output value
  for verb in "${refused[@]}"; do
    journal="$out/refused.journal"
    rm -f "$journal"
    # shellcheck disable=SC2086 # the verb's words are separate arguments
    output="$(COURIER_SIM_JOURNAL="$journal" timeout 20 "$@" "$game/courier" $verb 2>&1)"
    value=$?
    check "$name: ${verb:0:50} is refused, courier not started (status $value, ${output:0:50})" \
      test "$value" -eq 2 -a "${output%%:*}" = refused -a ! -e "$journal"
  done
}

# A session asked for the players online, a player's entry, a statistic's totals and another
# player's value of it (each client's "session-others" command; not the C game's).
others_session_check() {  # others_session_check NAME COMMAND...
  local name=$1 out="$work/$1/players"
  shift
  printf '%s\n' "player $PLAYER \"Ada Player\"" 'stat NumGames int global=1200 history=40,30' \
    'players 77' "friend $FRIEND \"Bob Friend\" stats=NumGames=12" 'board Highscores descending numeric' \
    "entry $FRIEND 6000" "entry $PLAYER 1500 3 7" >"$out/session.txt"
  check "$name: a session's players, a player's entry, global totals and another's statistic" \
    same "$(COURIER_SIM_GAME="$out/session.txt" COURIER_SIM_STATE="$out/session.state" \
      timeout 20 "$@" "$game/courier" session-others "$FRIEND" Highscores 2 NumGames 2>&1)" \
    "$(printf '%s\n' ready "0 done" "players 77" "0 done" "board 2 descending numeric" \
      "entry 1 6000 $FRIEND other - name $(hex 'Bob Friend')" "rank none" \
      "   1        6000 Bob Friend" "0 done" "NumGames int 1200 40,30" "0 done" "NumGames 12" \
      "ended 0 done")"
}
