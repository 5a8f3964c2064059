# shellcheck shell=bash
# Sourced by run_examples.sh and run_c_example.sh: a leaderboard on the simulated platform and what
# an example client prints for it (see each client's "entries" and "upload" commands).
#
# Five entries, the player (the simulator's default, ...731) third, with two details; names with a
# space, with a backslash and a tab (which courier's answer escapes), beyond ASCII and learnt only
# once the platform has been asked for it (written in the setting as its UTF-8 bytes, so that
# no code page changes it), empty, and none at all (unknown: courier waits for it
# until its result time limit, so these runs use the courier set to one second).
PLAYER=76561197960265731
with_board() {  # with_board COMMAND...
  COURIER_SIM_ENTRIES="76561197960265729:1:2000:5:-7,76561197960265730:2:1800,$PLAYER:3:1500:3:7,76561197960265732:4:1200,76561197960265733:5:900" \
    COURIER_SIM_NAMES='76561197960265729=Ann Lee,76561197960265730=Bo\\b\x09x,76561197960265731@2=Zo\xc3\xab,76561197960265733=' \
    COURIER_SIM_UPLOADED=changed:3:7 "$@"
}
with_empty_board() { COURIER_SIM_ENTRIES='' "$@"; }

hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
entry_lines() {  # entry_lines RANK...: a client's lines for those entries of the board
  local rank
  for rank in "$@"; do
    case $rank in
      1) echo "entry 1 2000 76561197960265729 other 5,-7 name $(hex 'Ann Lee')" ;;
      2) echo "entry 2 1800 76561197960265730 other - name $(hex "Bo\\b$(printf '\t')x")" ;;
      3) echo "entry 3 1500 $PLAYER me 3,7 name $(hex 'Zoë')" ;;
      4) echo "entry 4 1200 76561197960265732 other - unknown" ;;
      5) echo "entry 5 900 76561197960265733 other - name " ;;
    esac
  done
}
table_lines() {  # table_lines RANK...: the lines of the client's table for those entries
  local rank
  for rank in "$@"; do
    case $rank in
      1) echo "   1        2000 Ann Lee" ;;
      2) printf '   2        1800 Bo\\b\tx\n' ;;
      3) echo "   3        1500 Zoë <" ;;
      4) echo "   4        1200 ?" ;;
      5) echo "   5         900 " ;;
    esac
  done
}
around_answer() {  # the entries from one before the player's to one after it
  printf '%s\n' "0 done" "board 5 descending numeric" "$(entry_lines 2 3 4)" "rank 3" \
    "$(table_lines 2 3 4)"
}
top_answer() {  # the top 10: every entry
  printf '%s\n' "0 done" "board 5 descending numeric" "$(entry_lines 1 2 3 4 5)" "rank 3" \
    "$(table_lines 1 2 3 4 5)"
}
empty_answer() { printf '%s\n' "0 done" "board 0 descending numeric" "rank none"; }
upload_answer() { printf '%s\n' "0 done" "upload changed 1500 3 7"; }
daily_answer() { printf '%s\n' "0 done" "upload changed 1500 1 0"; }
leaderboard_journal() {  # leaderboard_journal FIND_LINE UPLOAD_LINE: an upload's whole journal
  printf '%s\n' "SteamInternal_SteamAPI_Init null" \
    'GetISteamUserStats 3 5 "STEAMUSERSTATS_INTERFACE_VERSION011"' "$1" \
    "SteamAPI_RegisterCallResult 1104 1" \
    "deliver LeaderboardFindResult_t 1 found=true leaderboard=1001 ioFailure=false" "$2" \
    "SteamAPI_RegisterCallResult 1106 2" \
    "deliver LeaderboardScoreUploaded_t 2 success=true ioFailure=false"
}
# upload 1500 Highscores find force 3 -7: force-replace (2) with its two details; no notice, no
# store of statistics.
upload_journal() {
  leaderboard_journal 'FindLeaderboard "Highscores" -> 1' \
    "UploadLeaderboardScore 1001 2 1500 details=3,-7 2 -> 2"
}
# upload 1500 BOARD create:descending:numeric best: the board found or made (descending 2,
# numeric 1), keep-best (1).
daily_journal() {  # daily_journal BOARD
  leaderboard_journal "FindOrCreateLeaderboard \"$1\" 2 1 -> 1" \
    "UploadLeaderboardScore 1001 1 1500 null 0 -> 2"
}
# upload 1500 "Feet Traveled" find force 3 -7: a board whose name holds a space, passed between
# double quotes and checked with them, is one board to the platform.
spaced_upload_journal() {
  leaderboard_journal 'FindLeaderboard "Feet Traveled" -> 1' \
    "UploadLeaderboardScore 1001 2 1500 details=3,-7 2 -> 2"
}
