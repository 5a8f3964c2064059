#!/usr/bin/env bash
# A short game played against the simulated platform, as a game would call courier: the example
# game of examples/game/ (its achievements, statistics, boards and friends) in a folder of its own
# beside courier and the simulated library, with no COURIER_SIM_* variable set, so that the
# platform remembers from run to run in the game's state file. Shows each command line, its
# answer and its exit status.
#
#   scripts/play-through.sh BUILD_DIR     # a native build (build/native)
#
# Ends with status 1 when a run does not end as a game would expect it to.
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: play-through.sh BUILD_DIR" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
while IFS= read -r variable; do
  unset "$variable"
done < <(compgen -e | grep '^COURIER_SIM_' || true)

game="$(mktemp -d)"
trap 'rm -rf "$game"' EXIT
cp "$build/app/courier" "$build/app/libsteam_api.so" "$game/"
cp -r "$root/examples/game/." "$game/"

failed=0
# play EXPECTED_STATUS ELEMENT...: one run of courier, its elements joined by single spaces as a
# game's command line gives them.
play() {
  local expected=$1
  shift
  local status=0
  echo "\$ courier $*"
  (cd "$game" && ./courier "$@") || status=$?
  echo "  -> exit status $status"
  if [[ $status -ne $expected ]]; then
    echo "  (expected $expected)"
    failed=1
  fi
}

play 0 -read - ACH_WIN_ONE_GAME NumGames
play 0 -achv ACH_WIN_ONE_GAME
play 0 -stats NumGames 1
echo "# a later run reads back what the earlier ones stored"
play 0 -read - ACH_WIN_ONE_GAME NumGames
echo "# NumGames counts up by at most 10 a store: the platform sends back its own value"
play 20 -stats NumGames 50
play 0 -read - NumGames
check="$("$build/score/courier-check" --upload 5000 '"Feet Traveled"' find best)"
play 0 -upload - 5000 '"Feet Traveled"' find best "$check"
echo "# the player's entry, ranked among the others"
play 0 -entries - '"Feet Traveled"' find global 1 10
echo "# two chosen players' entries, and how many play now"
play 0 -entries - '"Feet Traveled"' find users 76561197960265731 76561197960265741
play 0 -players -
play 0 -achievements -
mkdir "$game/saved icons"
play 0 -icons - '"saved icons"' ACH_WIN_ONE_GAME ACH_TRAVEL_FAR
ls "$game/saved icons"
echo "# the totals over all players, with two days of their history"
play 0 -globalstats - 2 NumGames FeetTraveled NumWins
echo "# the player's own avatar and a friend's, one that has none"
play 0 -avatars - '"saved icons"' medium
play 0 -avatars - '"saved icons"' large 76561197960265740 76561197960265741
ls "$game/saved icons"
echo "# a friend's achievements and statistics; a stranger who keeps them private"
play 0 -readuser - 76561197960265740 ACH_WIN_ONE_GAME ACH_TRAVEL_FAR NumGames FeetTraveled
play 33 -readuser - 76561197960265750 NumGames
exit "$failed"
