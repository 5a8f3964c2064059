#!/usr/bin/env bash
# Tries courier on the simulated platform. With no argument, plays a short game against it
# (scripts/play-through.sh: the example game of examples/game/, which the platform remembers from
# run to run: unlock, read back, a statistic beyond its rules, an upload and the board it ranks
# on). With arguments, runs courier once and shows what it asked of the platform:
#
#   scripts/try.sh                                  # the play-through
#   scripts/try.sh -achv ACH_WIN_ONE_GAME
#   scripts/try.sh -stats NumGames 12
#   COURIER_SIM_FIND=notfound scripts/try.sh -score 7 Best a0116fefab94e0d14a07d4f300448c64
#
# (that check value is for the development secret; build/native/score/courier-check SCORE
# prints it for any score once a first run has built it)
#
# Installs the build tools it needs, builds the native preset; with arguments, runs
# build/native/app/courier with them (joined by single spaces, as a game's command line would
# give them) and prints the journal and the exit status. COURIER_SIM_* settings in the environment are
# passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh cmake ninja-build g++ libgtest-dev libssl-dev libstb-dev
cmake --preset native >/dev/null
cmake --build --preset native --target courier courier-check steam_api >/dev/null
if [ $# -eq 0 ]; then
  exec scripts/play-through.sh build/native
fi
journal=$(mktemp)
trap 'rm -f "$journal"' EXIT
status=0
COURIER_SIM_JOURNAL="$journal" build/native/app/courier "$@" || status=$?
echo "--- journal of: courier $*"
cat "$journal"
echo "--- exit status: $status"
