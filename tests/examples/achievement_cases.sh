# shellcheck shell=bash
# Sourced by run_examples.sh and run_c_example.sh: achievements on the simulated platform and what
# an example client prints for them (see each client's "achievements" command).
#
# Three achievements: one unlocked at a known time, with a title holding a space, a backslash, a
# tab and a letter beyond ASCII (written in the setting as its UTF-8 bytes, so that no code page
# changes it) and a description; one locked and hidden, with a share of 100 (which courier writes
# 1e+02); one with no texts and no share.
with_achievements() {  # with_achievements COMMAND...
  COURIER_SIM_ACHIEVEMENTS=ACH_WIN=unlocked,ACH_SECRET=locked,ACH_PLAIN=unlocked \
    COURIER_SIM_TITLES='ACH_WIN=Winner \\ and\x09Zo\xc3\xab' \
    COURIER_SIM_DESCRIPTIONS='ACH_WIN=Win one game,ACH_SECRET=Find it' \
    COURIER_SIM_HIDDEN=ACH_SECRET COURIER_SIM_UNLOCK_TIMES=ACH_WIN=1700000000 \
    COURIER_SIM_PERCENTAGES=ACH_WIN=12.5,ACH_SECRET=100 "$@"
}
achievement_lines() {  # achievement_lines SHARES: the client's lines for ACH_WIN ACH_TYPO ACH_SECRET
  local win=12.50 secret=100.00
  [[ "$1" == unknown ]] && win=unknown secret=unknown
  printf '%s\n' \
    "ACH_WIN unlocked 1700000000 visible $win $(hex "Winner \\ and$(printf '\t')Zoë") $(hex 'Win one game')" \
    "ACH_TYPO unknown" "ACH_SECRET locked 0 hidden $secret - $(hex 'Find it')"
}
achievements_answer() { printf '%s\n' "0 done" "$(achievement_lines shares)"; }
# The shares not answered within the result time limit: each unknown, status 0.
achievements_unshared_answer() { printf '%s\n' "0 done" "$(achievement_lines unknown)"; }
# Without names: every achievement, the third with no texts and no share.
achievements_every_answer() {
  printf '%s\n' "0 done" "$(achievement_lines shares | grep -v ACH_TYPO)" \
    "ACH_PLAIN unlocked 0 visible unknown - -"
}
