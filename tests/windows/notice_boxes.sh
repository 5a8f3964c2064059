#!/usr/bin/env bash
# shellcheck disable=SC2317 # stop_wine runs from the trap
# The five notices as a player meets them: real message boxes, drawn by Wine on an X display.
#
#   xvfb-run -a -s '-screen 0 1024x768x24' tests/windows/notice_boxes.sh BUILD_DIR OUT_DIR
#
# For each notice courier.exe (64-bit build, simulated platform beside it) is started, the box is
# awaited by its caption, the screen is shot and the box cropped to OUT_DIR/notice-NAME.png, and
# OK is pressed. Checked: the box holds the run (statistics are not stored while it is open), and
# after OK the run stores statistics and exits with the ending's status. Then a copy set to
# notices off by courier-configure.exe runs each ending again: no box may appear, and the run
# ends by itself with the same status, statistics stored. WINEPREFIX comes from the caller;
# the wine server this script starts on the display is ended before it returns.
set -euo pipefail

if [[ $# -ne 2 || -z "${DISPLAY:-}" ]]; then
  echo "usage (on an X display): notice_boxes.sh BUILD_DIR OUT_DIR" >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
: "${WINEPREFIX:?WINEPREFIX must name the prefix to use}"
export WINEDEBUG=-all
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

work="$(mktemp -d /tmp/courier-notices.XXXXXX)"
stop_wine() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "$work"
}
trap stop_wine EXIT

# Wine itself draws the title bar (Decorated=N), so the caption shows in the shot; unmanaged
# windows (Managed=N) appear and close at once without a window manager.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1

cp "$build/app/courier.exe" "$build/app/steam_api64.dll" "$build/score/courier-check.exe" "$work/"
journal="$work/journal.txt"
journal_windows="Z:${journal//\//\\}"
check_of_7="$("$wine" "$work/courier-check.exe" 7 2>/dev/null | tr -d '\r\n')"
zeros=00000000000000000000000000000000
# The store, then the wait for its answer.
stored='GetISteamUserStats 3 5 "STEAMUSERSTATS_INTERFACE_VERSION011" StoreStats SteamAPI_RegisterCallback 1102 deliver UserStatsStored_t result=1 SteamAPI_UnregisterCallback 1102'

failures=0
fail() {
  echo "FAIL notice $1: ${*:2}"
  failures=$((failures + 1))
}

# Starts PROGRAM in the background for "-score 7 BOARD CHECK" with a fresh journal and the row's
# simulated platform settings (zero or one NAME=VALUE word); sets pid.
start_score() {
  local program=$1 check=$2 settings=$3
  rm -f "$journal"
  # shellcheck disable=SC2086 # settings is zero or one NAME=VALUE word
  env COURIER_SIM_JOURNAL="$journal_windows" $settings \
    "$wine" "$program" -score 7 BOARD "$check" >/dev/null 2>&1 &
  pid=$!
}

# Prints the first window whose name matches PATTERN, looking for up to 30 s while the run lasts;
# prints nothing if none appears.
await_box() {
  local window=""
  for _ in $(seq 300); do
    window="$(xdotool search --name "$1" 2>/dev/null | head -n 1 || true)"
    [[ -n "$window" ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  printf '%s' "$window"
}

# Whether the journal ends with the statistics stored.
stats_stored() {
  [[ "$(tail -n 5 "$journal" 2>/dev/null | tr '\n' ' ')" == "$stored " ]]
}

# name, caption, exit status, check value, simulated platform settings
notices=(
  "check-error|Message|5|$zeros|"
  "submitted|Message|0|$check_of_7|"
  "find-failed|Warning|6|$check_of_7|COURIER_SIM_FIND=notfound"
  "no-leaderboard|Warning|7|$check_of_7|COURIER_SIM_FIND=nohandle"
  "upload-failed|Warning|8|$check_of_7|COURIER_SIM_UPLOAD=fail"
)

for row in "${notices[@]}"; do
  IFS='|' read -r name caption expected_status check settings <<<"$row"
  failures_before=$failures
  start_score "$work/courier.exe" "$check" "$settings"
  window="$(await_box "^${caption}\$")"
  if [[ -z "$window" ]]; then
    fail "$name" "no box with the caption \"$caption\" appeared"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    continue
  fi
  sleep 0.3  # let Wine finish painting the box before the shot
  if grep -q '^StoreStats$' "$journal" 2>/dev/null; then
    fail "$name" "statistics were stored while the box was still open"
  fi
  /usr/bin/import -window root "$work/screen.png"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  /usr/bin/convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip \
    "$out/notice-$name.png"

  xdotool windowfocus --sync "$window" key Return
  status=0
  wait "$pid" || status=$?
  if [[ $status -ne $expected_status ]]; then
    fail "$name" "courier exited with status $status after OK, expected $expected_status"
  fi
  if ! stats_stored; then
    fail "$name" "the journal does not end with $stored:" \
      "$(tr '\n' ' ' <"$journal")"
  fi
  if [[ $failures -eq $failures_before ]]; then
    echo "ok   notice $name ($caption): shown, held the run, closed by OK"
  fi
done

# Notices off: the same endings, and not one box.
mkdir -p "$work/quiet"
cp "$work/steam_api64.dll" "$work/quiet/"
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
"$wine" "$build/app/courier-configure.exe" --notices off --output \
  "$(windows_path "$work/quiet/courier.exe")" "$(windows_path "$work/courier.exe")" >/dev/null 2>&1 ||
  fail quiet "courier-configure.exe failed"
for row in "${notices[@]}"; do
  IFS='|' read -r name _ expected_status check settings <<<"$row"
  failures_before=$failures
  start_score "$work/quiet/courier.exe" "$check" "$settings"
  seen="$(await_box '^(Message|Warning)$')"
  if [[ -n "$seen" ]]; then
    fail "$name (notices off)" "a box appeared"
    xdotool windowfocus --sync "$seen" key Return 2>/dev/null || true
  fi
  status=0
  wait "$pid" || status=$?
  if [[ $status -ne $expected_status ]]; then
    fail "$name (notices off)" "courier exited with status $status, expected $expected_status"
  fi
  if ! stats_stored; then
    fail "$name (notices off)" "the journal does not end with $stored"
  fi
  if [[ $failures -eq $failures_before ]]; then
    echo "ok   notices off, $name: no box, status $status"
  fi
done

exit $((failures > 0))
