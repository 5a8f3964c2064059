#!/usr/bin/env bash
# The build settings: a bad value stops the configure step with a clear message that never shows
# the secret, and any printable value, quotes and backslashes included, reaches courier byte for
# byte without the secret showing in the build's output. That build is made with notices off and
# shows none, whatever a score's ending; set to notices on by courier-configure, with its result
# time limit of one second, it shows that a submission never waits longer than the limit and ends
# with that step's status; a copy set by courier-configure to two seconds and notices off shows
# the same with its own limit, no notice and the same statuses. courier-configure sets, shows and
# refuses values as the build does. courier-doctor's find never waits longer than the build's limit
# either.
set -u
source_dir=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

configure() {  # configure DIR ARGS... ; output in DIR.log
  local dir=$1
  shift
  cmake -S "$source_dir" -B "$dir" -G Ninja -DCOURIER_BUILD_TESTS=OFF "$@" >"$dir.log" 2>&1
}

refused() {  # refused WHAT EXPECTED_MESSAGE SECRET_TEXT_THAT_MUST_NOT_SHOW ARGS...
  local what=$1 message=$2 hidden=$3
  shift 3
  local dir="$work/refused"
  rm -rf "$dir"
  if configure "$dir" "$@"; then
    fail "$what: configure accepted it"
  elif ! grep -q -F -- "$message" "$dir.log"; then
    fail "$what: no message naming $message"; cat "$dir.log"
  elif [ -n "$hidden" ] && grep -q -F -- "$hidden" "$dir.log"; then
    fail "$what: the refused secret was shown"
  fi
}

refused "secret of 11 characters" COURIER_SCORE_CHECK_SECRET "short-secre" \
  -DCOURIER_SCORE_CHECK_SECRET=short-secre
refused "secret of 13 characters" COURIER_SCORE_CHECK_SECRET "long--secret1" \
  -DCOURIER_SCORE_CHECK_SECRET=long--secret1
refused "secret with a byte above 0x7E" COURIER_SCORE_CHECK_SECRET "abcdefghij" \
  "-DCOURIER_SCORE_CHECK_SECRET=abcdefghij$(printf '\xc3\xa9')"
refused "secret with a tab" COURIER_SCORE_CHECK_SECRET "abcdefghijk" \
  "-DCOURIER_SCORE_CHECK_SECRET=abcdefghijk$(printf '\t')"
for address in "ftp://example.com/x" "example.com/x" "https://" "https://exa mple.com/" "/leaderboards"; do
  refused "address $address" COURIER_OVERLAY_PAGE_ADDRESS "" "-DCOURIER_OVERLAY_PAGE_ADDRESS=$address"
done

bad_timeouts=(0 3601 -1 1.5 abc "")
for timeout in "${bad_timeouts[@]}"; do
  refused "time limit '$timeout'" COURIER_RESULT_TIMEOUT_SECONDS "" \
    "-DCOURIER_RESULT_TIMEOUT_SECONDS=$timeout"
done
# The limits from 0 to 3600: the store confirmation's and the extras'.
bad_waits=(3601 -1 1.5 abc "" 01)
for variable in COURIER_STORE_CONFIRMATION_SECONDS COURIER_EXTRAS_TIMEOUT_SECONDS; do
  for wait in "${bad_waits[@]}"; do
    refused "$variable '$wait'" "$variable must be" "" "-D$variable=$wait"
  done
done
bad_modes=(ON yes "" of onx xon)
for mode in "${bad_modes[@]}"; do
  refused "notice mode '$mode'" "COURIER_NOTICES must be on or off" "" "-DCOURIER_NOTICES=$mode"
done

# Runs one submission of PROGRAM; checks its journal lines (as a regex, in order), its status and
# that it took between MIN and MAX seconds.
timed_submission() {  # timed_submission PROGRAM WHAT MIN MAX STATUS ENV... -- EXPECTED_JOURNAL_REGEX
  local program=$1 what=$2 min=$3 max=$4 expected_status=$5
  shift 5
  local env=()
  while [ "$1" != "--" ]; do env+=("$1"); shift; done
  local expected=$2
  rm -f "$journal"
  local start end status
  start=$(date +%s.%N)
  env "${env[@]}" COURIER_SIM_JOURNAL="$journal" "$program" -score 7 B "$check" 2>/dev/null
  status=$?
  end=$(date +%s.%N)
  local took
  took=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }')
  [ "$status" -eq "$expected_status" ] || fail "$what: status $status, expected $expected_status"
  awk -v t="$took" -v lo="$min" -v hi="$max" 'BEGIN { exit !(t >= lo && t < hi) }' ||
    fail "$what: took $took s"
  tr '\n' '|' <"$journal" | grep -q -E -x -- "$expected" || { fail "$what: journal"; cat "$journal"; }
}

# Quotes, backslashes, a dollar sign and a semicolon: all must arrive unchanged.
secret='a"b\c'"'"'d$e;f#'
address='https://example.com/p?q="x"&r=\y;z'
dir="$work/odd"
if ! configure "$dir" "-DCOURIER_SCORE_CHECK_SECRET=$secret" "-DCOURIER_OVERLAY_PAGE_ADDRESS=$address" \
  -DCOURIER_RESULT_TIMEOUT_SECONDS=1 -DCOURIER_NOTICES=off -DCOURIER_STORE_CONFIRMATION_SECONDS=0 \
  -DCOURIER_EXTRAS_TIMEOUT_SECONDS=0; then
  fail "odd but valid values refused"; cat "$dir.log"
else
  cmake --build "$dir" --target courier courier-check courier-configure courier-doctor -- -v \
    >>"$dir.log" 2>&1 ||
    fail "build failed"
  grep -q -F -- "$secret" "$dir.log" && fail "the secret shows in the configure or build output"
  journal="$work/journal.txt"
  COURIER_SIM_JOURNAL="$journal" "$dir/app/courier" -showleaderboards
  expected='ActivateGameOverlayToWebPage "https://example.com/p?q=\"x\"&r=\\y;z"'
  grep -q -x -F -- "$expected" "$journal" || { fail "address not carried byte for byte"; cat "$journal"; }
  check=$(printf '%s' "7$secret" | md5sum | cut -d' ' -f1)
  [ "$("$dir/score/courier-check" 7)" = "$check" ] || fail "secret not carried byte for byte"
  # Built with notices off: a score, taken or refused, shows nothing and ends with its status.
  # The rest of this test wants them on, as a game developer would set them afterwards.
  for run in "$check:0" "0$check:5"; do
    rm -f "$journal"
    COURIER_SIM_JOURNAL="$journal" "$dir/app/courier" -score 7 B "${run%%:*}" 2>/dev/null
    status=$?
    [ "$status" -eq "${run##*:}" ] || fail "built with notices off: status $status"
    grep -q MessageBoxA "$journal" && { fail "built with notices off, a notice shown"; cat "$journal"; }
  done
  "$dir/app/courier-configure" --show "$dir/app/courier" | grep -q -x "notices: off" ||
    fail "built with notices off, --show says otherwise"
  # Built not to wait for the store's answer: an answer that never comes changes nothing.
  rm -f "$journal"
  COURIER_SIM_STORED=never COURIER_SIM_JOURNAL="$journal" "$dir/app/courier" -achv A
  status=$?
  [ "$status" -eq 0 ] && [ "$(tail -n 1 "$journal")" = StoreStats ] ||
    { fail "built not to wait for the store: status $status"; cat "$journal"; }
  "$dir/app/courier-configure" --notices on "$dir/app/courier" >/dev/null || fail "--notices on"
  rm -f "$journal"
  COURIER_SIM_JOURNAL="$journal" "$dir/app/courier" -score 7 B "$check" 2>/dev/null
  grep -q -F "Score submited to Steam!" "$journal" || { fail "courier refused the check value"; cat "$journal"; }
  grep -q -F -- "$secret" "$journal" && fail "the secret shows in the journal"

  # A result that never comes: the call is forgotten, the step's notice shown (with notices on),
  # statistics stored, and the status says which step timed out (neither copy waits for the
  # store's answer). The build's limit is 1 s; the
  # quiet copy's, set by courier-configure, 2 s.
  quiet="$work/quiet"
  mkdir -p "$quiet"
  cp "$dir/app/libsteam_api.so" "$quiet/"
  "$dir/app/courier-configure" --result-timeout-seconds 2 --notices off \
    --store-confirmation-seconds 0 --extras-timeout-seconds 3600 --output "$quiet/courier" \
    "$dir/app/courier" >/dev/null ||
    fail "courier-configure quiet copy"
  stats='GetISteamUserStats 3 5 "STEAMUSERSTATS_INTERFACE_VERSION011"'
  find_failed='MessageBoxA "Something got wrong\.\.\. please try again later\." "Warning" 4096\|'
  upload_failed='MessageBoxA "Something got wrong\.\.\. Score could not be uploaded to Steam\." "Warning" 4096\|'
  submitted='MessageBoxA "Score submited to Steam!" "Message" 4096\|'
  for run in "$dir/app/courier:1:on" "$quiet/courier:2:off"; do
    IFS=: read -r program limit mode <<<"$run"
    shown() { [ "$mode" = on ] && printf '%s' "$1"; }
    timed_submission "$program" "a find that never ends ($mode)" "$limit" $((limit + 1)) 9 \
      COURIER_SIM_FIND=never -- \
      "SteamInternal_SteamAPI_Init null\|$stats\|FindLeaderboard \"B\" -> 1\|SteamAPI_RegisterCallResult 1104 1\|SteamAPI_UnregisterCallResult 1104 1\|$(shown "$find_failed")$stats\|StoreStats\|"
    timed_submission "$program" "an upload that never ends ($mode)" "$limit" $((limit + 1)) 10 \
      COURIER_SIM_UPLOAD=never -- \
      ".*UploadLeaderboardScore 1001 1 7 null 0 -> 2\|SteamAPI_RegisterCallResult 1106 2\|SteamAPI_UnregisterCallResult 1106 2\|$(shown "$upload_failed")$stats\|StoreStats\|"
    # Each call has its own limit: two results that each come just before it are both taken.
    timed_submission "$program" "results just before the limit ($mode)" 1 $((2 * limit + 1)) 0 \
      COURIER_SIM_PUMPS=70 -- \
      ".*deliver LeaderboardFindResult_t 1 .*deliver LeaderboardScoreUploaded_t 2 success=true ioFailure=false\|$(shown "$submitted")$stats\|StoreStats\|"
  done
  # courier-doctor waits for a leaderboard's find as long as courier does, then forgets the call.
  rm -f "$journal"
  start=$(date +%s.%N)
  said=$(COURIER_SIM_FIND=never COURIER_SIM_JOURNAL="$journal" "$dir/app/courier-doctor" -score 7 B x)
  status=$?
  took=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.2f", e - s }')
  [ "$status" -eq 1 ] || fail "courier-doctor, a find that never ends: status $status"
  awk -v t="$took" 'BEGIN { exit !(t >= 1 && t < 2) }' ||
    fail "courier-doctor, a find that never ends: took $took s"
  grep -q -x -F '  leaderboard "B": no answer from the platform within 1 s' <<<"$said" ||
    { fail "courier-doctor, a find that never ends: no such line"; echo "$said"; }
  tail -n 1 "$journal" | grep -q -x -F "SteamAPI_UnregisterCallResult 1104 1" ||
    { fail "courier-doctor, a find that never ends: the call was not forgotten"; cat "$journal"; }
fi

# courier-configure sets both values in a built courier and courier-check, without a compiler.
if [ -x "$dir/app/courier-configure" ]; then
  game="$work/configured"
  mkdir -p "$game"
  cp "$dir/app/courier" "$dir/app/libsteam_api.so" "$dir/score/courier-check" "$game/"
  new_secret='my12charsec!'
  new_address='https://mygame.example/scores?x=1'
  for program in courier courier-check; do
    said=$(printf '%s\r\n' "$new_secret" | "$dir/app/courier-configure" \
      --overlay-page-address "$new_address" --score-check-secret-file - "$game/$program" 2>&1) ||
      fail "courier-configure $program: $said"
    case "$said" in *"$new_secret"*) fail "courier-configure printed the secret" ;; esac
  done
  new_check=$(printf '%s' "7$new_secret" | md5sum | cut -d' ' -f1)
  [ "$("$game/courier-check" 7)" = "$new_check" ] || fail "courier-check kept the old secret"
  rm -f "$journal"
  COURIER_SIM_JOURNAL="$journal" "$game/courier" -score 7 B "$new_check" 2>/dev/null
  grep -q -F "Score submited to Steam!" "$journal" || fail "configured courier refused the new check"
  rm -f "$journal"
  COURIER_SIM_JOURNAL="$journal" "$game/courier" -score 7 B "$check" 2>/dev/null
  grep -q -F "Check error" "$journal" || fail "configured courier accepted the old check"
  rm -f "$journal"
  COURIER_SIM_JOURNAL="$journal" "$game/courier" -showleaderboards
  grep -q -x -F "ActivateGameOverlayToWebPage \"$new_address\"" "$journal" ||
    fail "configured courier opens another address"

  # --output writes a new file and leaves the given one alone; refused values change nothing.
  cp "$game/courier" "$work/before"
  "$dir/app/courier-configure" --overlay-page-address https://other.example/ --output \
    "$game/courier-other" "$game/courier" >/dev/null || fail "--output refused"
  cmp -s "$game/courier" "$work/before" || fail "--output changed the given file"
  [ -x "$game/courier-other" ] || fail "--output wrote no program"
  for refused in "--overlay-page-address ftp://x|--overlay-page-address must be" \
    "--score-check-secret-file $work/short-secret|--score-check-secret-file: too short: 11"; do
    printf 'short-secre\n' >"$work/short-secret"
    # shellcheck disable=SC2086 # the option and its value are two words on purpose
    said=$("$dir/app/courier-configure" ${refused%%|*} "$game/courier" 2>&1)
    status=$?
    [ "$status" -eq 2 ] || fail "courier-configure ${refused%%|*}: status $status"
    case "$said" in *"${refused##*|}"*) ;; *) fail "no message naming ${refused##*|}" ;; esac
    case "$said" in *short-secre*) fail "a refused secret was shown" ;; esac
  done
  # Each option with the values the build refuses for its variable.
  for row in "--result-timeout-seconds:bad_timeouts" "--notices:bad_modes" \
    "--store-confirmation-seconds:bad_waits" "--extras-timeout-seconds:bad_waits"; do
    option=${row%%:*}
    declare -n values=${row##*:}
    for value in "${values[@]}"; do
      said=$("$dir/app/courier-configure" "$option" "$value" "$game/courier" 2>&1)
      status=$?
      if [ "$status" -ne 2 ] || [[ "$said" != *"$option must be"* ]]; then
        fail "courier-configure $option '$value': status $status, $said"
      fi
    done
    unset -n values
  done
  cmp -s "$game/courier" "$work/before" || fail "a refused value changed the program"

  # --show reports every setting but the secret, and whether that is still the development one.
  shows() {  # shows PROGRAM EXPECTED
    local said
    said=$("$dir/app/courier-configure" --show "$1" 2>&1) || fail "--show $1: $said"
    [ "$said" = "$2" ] || { fail "--show $1"; printf '  expected:\n%s\n  got:\n%s\n' "$2" "$said"; }
    case "$said" in *"$new_secret"* | *"$secret"*) fail "--show printed the secret" ;; esac
  }
  shows "$game/courier" "overlay page address: $new_address
result time limit: 1 s
notices: on
store confirmation time limit: 0 s (no wait)
extras time limit: 0 s (no wait: what has come is used)
score check secret: not the development default (not shown)"
  shows "$quiet/courier" "overlay page address: $address
result time limit: 2 s
notices: off
store confirmation time limit: 0 s (no wait)
extras time limit: 3600 s
score check secret: not the development default (not shown)"
  printf 'dev-secret12\n' | "$dir/app/courier-configure" --score-check-secret-file - \
    --store-confirmation-seconds 3600 --extras-timeout-seconds 7 --output "$work/dev-courier" \
    "$game/courier" >/dev/null
  shows "$work/dev-courier" "overlay page address: $new_address
result time limit: 1 s
notices: on
store confirmation time limit: 3600 s
extras time limit: 7 s
score check secret: the development default: set your own before release"

  # A courier of an older layout (1.3.0's and 1.4.0's) is refused with one line naming both layouts, and
  # left as it was; --output may still replace it with a program of this release.
  sed 's/courier:settings:block:4/courier:settings:block:3/' "$game/courier" >"$work/older"
  chmod 0750 "$work/older"
  cp -p "$work/older" "$work/older-before"
  for options in "--show" "--notices off"; do
    # shellcheck disable=SC2086 # the option and its value are two words on purpose
    said=$("$dir/app/courier-configure" $options "$work/older" 2>&1)
    status=$?
    if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$said" | wc -l)" -ne 1 ] ||
      [[ "$said" != *"settings block has layout 3"*"layout 4"* ]]; then
      fail "courier-configure $options on an older courier: status $status, $said"
    fi
  done
  cmp -s "$work/older" "$work/older-before" || fail "an older courier was changed"
  said=$("$dir/app/courier-configure" --notices off --output "$work/older" "$game/courier" 2>&1) ||
    fail "--output onto a courier of an older layout: $said"
  "$dir/app/courier-configure" --show "$work/older" 2>&1 | grep -q -x "notices: off" ||
    fail "--output onto a courier of an older layout: not replaced"
  [ "$(stat -c %a "$work/older")" = 750 ] ||
    fail "--output onto a courier of an older layout: its mode not kept"
else
  fail "no courier-configure was built"
fi

[ "$failures" -eq 0 ] && echo "settings: all checks passed"
exit "$failures"
