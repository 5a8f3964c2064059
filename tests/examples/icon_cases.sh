# shellcheck shell=bash
# Sourced by run_examples.sh and run_c_example.sh: achievement icons on the simulated platform and
# what an example client prints for them (see each client's "icons" command).
#
# Three achievements: one unlocked and one locked with an icon each, one with none.
with_icons() {  # with_icons COMMAND...
  COURIER_SIM_ACHIEVEMENTS=ACH_WIN=unlocked,ACH_SECRET=locked,ACH_PLAIN=unlocked \
    COURIER_SIM_ICONS=ACH_WIN:64x64,ACH_SECRET:32x32 "$@"
}
# icons_answer ENDING FOLDER SEPARATOR NAME:OUTCOME...: what the client prints: the status and its
# ending, then each name's outcome, a saved icon ("file") as the path FOLDER SEPARATOR NAME.png.
icons_answer() {
  local ending=$1 folder=$2 separator=$3 pair
  shift 3
  printf '%s\n' "$ending"
  for pair in "$@"; do
    if [[ ${pair#*:} == file ]]; then
      printf '%s %s\n' "${pair%%:*}" "$folder$separator${pair%%:*}.png"
    else
      printf '%s %s\n' "${pair%%:*}" "${pair#*:}"
    fi
  done
}
# png_files FOLDER NAME...: FOLDER holds NAME.png for each NAME and nothing else (no part left),
# each beginning with the 8 bytes of a PNG file's signature (the native tests read the pixels).
png_files() {
  local folder=$1 name
  shift
  [[ "$(ls -A "$folder")" == "$(printf '%s.png\n' "$@" | sort)" ]] || return 1
  for name in "$@"; do
    [[ "$(head -c 8 "$folder/$name.png" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] ||
      return 1
  done
}
