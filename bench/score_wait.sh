#!/usr/bin/env bash
# What a long score submission costs the player's machine: courier -score on the simulated
# platform with each result delivered by the PUMPS-th callback pump (300 by default, about 3 s of
# waiting per step), printing the wall time, the processor time and their ratio. The wait should
# sleep between pumps, so the processor time stays a small fraction of the wall time.
#
#   bench/score_wait.sh [BUILD_DIR] [PUMPS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/native}
pumps=${2:-300}
check=$("$build/score/courier-check" 7)
COURIER_SIM_PUMPS=$pumps /usr/bin/python3 - "$build/app/courier" "$check" <<'PY'
import resource, subprocess, sys, time
start = time.monotonic()
subprocess.run([sys.argv[1], "-score", "7", "Best", sys.argv[2]], check=True,
               stderr=subprocess.DEVNULL)
wall = time.monotonic() - start
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
cpu = usage.ru_utime + usage.ru_stime
print(f"wall {wall:.2f} s, processor {cpu:.3f} s: {100 * cpu / wall:.1f}% of one core")
PY
