#!/usr/bin/env bash
# The two build settings: a bad value stops the configure step with a clear message that never
# shows the secret, and any printable value, quotes and backslashes included, reaches courier
# byte for byte without the secret showing in the build's output.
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

# Quotes, backslashes, a dollar sign and a semicolon: all must arrive unchanged.
secret='a"b\c'"'"'d$e;f#'
address='https://example.com/p?q="x"&r=\y;z'
dir="$work/odd"
if ! configure "$dir" "-DCOURIER_SCORE_CHECK_SECRET=$secret" "-DCOURIER_OVERLAY_PAGE_ADDRESS=$address"; then
  fail "odd but valid values refused"; cat "$dir.log"
else
  cmake --build "$dir" --target courier courier-check -- -v >>"$dir.log" 2>&1 || fail "build failed"
  grep -q -F -- "$secret" "$dir.log" && fail "the secret shows in the configure or build output"
  journal="$work/journal.txt"
  COURIER_SIM_JOURNAL="$journal" "$dir/app/courier" -showleaderboards
  expected='ActivateGameOverlayToWebPage "https://example.com/p?q=\"x\"&r=\\y;z"'
  grep -q -x -F -- "$expected" "$journal" || { fail "address not carried byte for byte"; cat "$journal"; }
  check=$(printf '%s' "7$secret" | md5sum | cut -d' ' -f1)
  [ "$("$dir/score/courier-check" 7)" = "$check" ] || fail "secret not carried byte for byte"
  rm -f "$journal"
  COURIER_SIM_JOURNAL="$journal" "$dir/app/courier" -score 7 B "$check" 2>/dev/null
  grep -q -F "Score submited to Steam!" "$journal" || { fail "courier refused the check value"; cat "$journal"; }
  grep -q -F -- "$secret" "$journal" && fail "the secret shows in the journal"
fi

[ "$failures" -eq 0 ] && echo "settings: all checks passed"
exit "$failures"
