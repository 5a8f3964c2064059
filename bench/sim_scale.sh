#!/usr/bin/env bash
# How the simulated platform scales with a large game: a game file of 10 000 achievements (each
# with both icons, one pair of PNGs for all) and a board of 10 000 entries, timed for
# -achievements, -icons and -entries of the whole board; then -icons of 10 000 achievements
# without icons, and -achievements of 10 000 given by COURIER_SIM_ACHIEVEMENTS. Each run should
# take well under a second in the native build, -icons writing its 10 000 files included.
#
#   bench/sim_scale.sh [BUILD_DIR] [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/native}")
count=${2:-10000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/app/courier" "$build/app/libsteam_api.so" "$work/"
cp -r examples/game/icons "$work/"
mkdir "$work/out"
{
  echo "player 76561197960265731 Player"
  for ((i = 0; i < count; i++)); do
    echo "achievement ACH_$i title=\"Title $i\" description=\"Description $i\" icon=icons/win.png locked-icon=icons/win-locked.png percent=1.5"
  done
  echo "board Board descending numeric"
  for ((i = 0; i < count; i++)); do
    echo "entry $((76561197960265800 + i)) $((i * 7 % 100003)) $i"
    echo "user $((76561197960265800 + i)) \"Player $i\""
  done
} >"$work/simulated-game.txt"
# Short names: a variable holds at most 128 KiB.
list=$(for ((i = 0; i < count; i++)); do printf '%d=locked,' "$i"; done)
list=${list%,}

# Prints the wall time of one run, in seconds.
timed() {
  local label=$1
  shift
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  printf '%-48s %6.3f s\n' "$label" "$(echo "$end - $start" | bc)"
}

cd "$work"
timed "-achievements, game file ($count)" ./courier -achievements out/list.txt
timed "-icons, game file ($count, 16x16 PNGs)" ./courier -icons out/icons.txt out
timed "-entries global 1 $count, game file" ./courier -entries out/board.txt Board find global 1 "$count"
for ((i = 0; i < count; i++)); do echo "achievement ACH_$i"; done >"$work/plain.txt"
mkdir "$work/none"
timed "-icons, $count without icons" \
  env COURIER_SIM_GAME="$work/plain.txt" ./courier -icons out/none.txt none
timed "-achievements, COURIER_SIM_ACHIEVEMENTS ($count)" \
  env COURIER_SIM_GAME="$work/plain.txt" COURIER_SIM_ACHIEVEMENTS="$list" \
  ./courier -achievements out/list.txt
echo "lines: $(wc -l <out/list.txt) listed, $(wc -l <out/icons.txt) icons, $(wc -l <out/board.txt) entries"
