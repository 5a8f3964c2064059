# shellcheck shell=bash
# Sourced by run_examples.sh and run_c_example.sh: one session for a game's whole run (each
# client's "session ACHIEVEMENT STATISTIC VALUE" command) on the simulated platform, what a client
# prints for it, and a stand-in for courier -session that goes wrong mid-session. STATS and
# STORE_WAIT (the journal's lines) and build come from the sourcing script.

# What the clients' "session ACH_WIN_ONE_GAME NumGames 12" prints: READY, the status of the
# unlock (FIRST), of every other request but the store (REST) and of the store and its events
# (STORE; -1: none), the values read back and the session's exit status (ENDED).
session_answer() {  # session_answer READY FIRST REST STORE ACHIEVED GAMES ENDED
  local -A names=([0]="done" [3]=no-platform-library [21]=store-failed [-1]=not-started)
  printf '%s\n' "$1" "-achv ACH_WIN_ONE_GAME: $2 ${names[$2]}" \
    "-stats NumGames 12: $3 ${names[$3]}" "store: $4 ${names[$4]}"
  [[ $4 == -1 ]] || echo "event stored $4"
  printf '%s\n' "-read - ACH_WIN_ONE_GAME NumGames: $3 ${names[$3]}" "ACH_WIN_ONE_GAME $5" \
    "NumGames $6" "-showleaderboards: $3 ${names[$3]}"
  [[ $4 == -1 ]] || printf '%s\n' "event overlay shown" "event stored $4"
  echo "ended $7 ${names[$7]}"
}
session_journal() {
  local page_address
  # shellcheck disable=SC2154 # build is the sourcing script's
  page_address="$(sed -n 's/^COURIER_OVERLAY_PAGE_ADDRESS:[A-Z]*=//p' "$build/CMakeCache.txt")"
  printf '%s\n' "SteamInternal_SteamAPI_Init null" "${SESSION_EVENTS[@]}" "$STATS" \
    'SetAchievement "ACH_WIN_ONE_GAME"' \
    "$STATS" 'SetStat "NumGames" 12' "$STATS" StoreStats "${STORE_WAIT[@]}" "$STATS" \
    "SteamAPI_RegisterCallback 1101" RequestCurrentStats "deliver UserStatsReceived_t result=1" \
    "SteamAPI_UnregisterCallback 1101" 'GetAchievement "ACH_WIN_ONE_GAME"' \
    'GetStat "ACH_WIN_ONE_GAME"' 'GetStat "ACH_WIN_ONE_GAME" float' 'GetAchievement "NumGames"' \
    'GetStat "NumGames"' 'GetISteamFriends 3 5 "SteamFriends015"' \
    "ActivateGameOverlayToWebPage \"$page_address\"" "deliver GameOverlayActivated_t active=1" \
    "$STATS" StoreStats "${STORE_WAIT[@]}" "${SESSION_ENDED[@]}"
}
# A session's bindings for the platform's events: asked for first, given back last.
SESSION_EVENTS=("SteamAPI_RegisterCallback 1103" "SteamAPI_RegisterCallback 331")
SESSION_ENDED=("SteamAPI_UnregisterCallback 331" "SteamAPI_UnregisterCallback 1103")

# A stand-in for courier -session, in C for Linux and Windows alike, as FAKE_SESSION says; each
# says ready at once and answers the first request with 0:
#   deaf: closes its input before it answers, so that the game's next writes fail while it still
#         runs, and ends 0.2 s later;
#   mute: reads the next request and ends without answering it;
#   slow: says ready after 0.3 s and answers every request 0.1 s after it came, until "end" (a
#         client whose loop waited for courier's lines would run about one frame per line).
fake_session_source() {
  cat <<'SOURCE'
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#include <windows.h>
static void pause_ms(int ms) { Sleep(ms); }
#else
#include <time.h>
static void pause_ms(int ms) {
  struct timespec pause = {0, ms * 1000000L};
  nanosleep(&pause, NULL);
}
#endif
static void answer(const char *line) {
  char id[65];
  if (sscanf(line, "%64s", id) == 1) printf("done %s 0\n", id);
  fflush(stdout);
}
int main(void) {
  const char *mode = getenv("FAKE_SESSION");
  char line[512];
  int slow = mode != NULL && strcmp(mode, "slow") == 0;
  if (slow) pause_ms(300);
  printf("ready 0\n");
  fflush(stdout);
  if (fgets(line, sizeof line, stdin) == NULL) return 1;
  if (slow) {
    do {
      pause_ms(100);
      answer(line);
    } while (strstr(line, " end") == NULL && fgets(line, sizeof line, stdin) != NULL);
  } else if (mode != NULL && strcmp(mode, "deaf") == 0) {
    fclose(stdin);
    answer(line);
    pause_ms(200);
  } else {
    answer(line);
    fgets(line, sizeof line, stdin);
  }
  return 0;
}
SOURCE
}
