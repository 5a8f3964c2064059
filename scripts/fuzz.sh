#!/usr/bin/env bash
# Builds the libFuzzer targets (the 'fuzz' preset: clang, ASan, UBSan) and fuzzes each one for a
# bounded time. Exits non-zero when any target reports a finding.
#
#   scripts/fuzz.sh            # FUZZ_SECONDS each, 60 by default
#   scripts/fuzz.sh 600
#
# The seed corpus in fuzz/corpus/run is only read: each run works on a copy in a temporary
# folder, so nothing is written to the tree outside build/. A finding is kept, with the input
# that caused it, in build/fuzz/findings/TARGET/; replay it with
#   build/fuzz/fuzz/TARGET build/fuzz/findings/TARGET/crash-...
# FUZZ_BUILD_DIR builds in another folder under build/ instead of the preset's own.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

seconds=${1:-${FUZZ_SECONDS:-60}}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: the time per target must be a whole number of seconds, not \"$seconds\"" >&2
  exit 2
fi

scripts/ensure-packages.sh cmake ninja-build clang libclang-rt-14-dev libssl-dev libstb-dev ||
  exit 1

build=${FUZZ_BUILD_DIR:-build/fuzz}
if [ "$build" = build/fuzz ]; then
  cmake --preset fuzz && cmake --build --preset fuzz || exit 1
else
  cmake --preset fuzz -B "$build" && cmake --build "$build" || exit 1
fi
# Absolute: a target may change its working folder (courier_run_fuzz works in a folder of its own),
# and the findings must still land here.
[[ $build == /* ]] || build="$PWD/$build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# fuzz TARGET [SEED_DIR] [FLAG...]
fuzz() {
  local target=$1 seeds=$2
  shift 2
  local corpus="$work/$target" findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  [ -z "$seeds" ] || cp -- "$seeds"/* "$corpus"/
  echo "--- $target: ${seconds} s"
  # -timeout: a run that waits for ever is a finding too, and must not outlast the time bound.
  if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$@" "$corpus"; then
    echo "--- $target: no finding"
    rmdir "$findings" "$build/findings" 2>/dev/null
    return 0
  fi
  echo "--- $target: FINDING, kept in $findings/" >&2
  return 1
}

status=0
# The stand-in message box writes every notice to stderr; libFuzzer keeps its own report.
# "-read -" writes its answer to stdout; the file verbs' files stay in the temporary folder.
TMPDIR="$work" fuzz courier_run_fuzz fuzz/corpus/run -close_fd_mask=3 || status=1
fuzz courier_leaderboard_arguments_fuzz fuzz/corpus/leaderboard_arguments || status=1
fuzz courier_batch_file_fuzz "" || status=1
fuzz courier_md5_fuzz "" || status=1
fuzz courier_settings_patch_fuzz "" -dict=fuzz/settings_patch.dict || status=1
fuzz courier_configure_options_fuzz "" || status=1
fuzz courier_png_image_fuzz "" || status=1
fuzz courier_session_request_fuzz "" || status=1
exit $status
