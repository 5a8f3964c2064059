#!/usr/bin/env bash
# How much longer `courier -achv X` takes than a process that does nothing: a game starts courier
# for every achievement, so its start-up is most of what a player could ever notice.
#
#   bench/startup.sh           # 1000 runs of each; BENCH_RUNS=N for another count
#
# Builds the 'release' preset's courier and bench/exit0.c (cc -O2), times both with hyperfine on
# the simulated platform with its default settings and no journal, and prints both times and the
# ratio of the means; the goal is at most 1.3. The raw figures go to build/release/startup.json.
# Start-up time is dominated by the machine (process creation, page faults), so compare ratios
# measured on the same machine, on an otherwise quiet one. BENCH_BUILD_DIR builds in another
# folder under build/ instead of the preset's own.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${BENCH_RUNS:-1000}
if ! [[ $runs =~ ^[1-9][0-9]*$ ]]; then
  echo "startup.sh: BENCH_RUNS must be a whole number, not \"$runs\"" >&2
  exit 2
fi

scripts/ensure-packages.sh cmake ninja-build g++ libbenchmark-dev libssl-dev libstb-dev python3 \
  hyperfine

build=${BENCH_BUILD_DIR:-build/release}
if [ "$build" = build/release ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target courier
else
  cmake --preset release -B "$build" >/dev/null
  cmake --build "$build" --target courier
fi
cc -O2 bench/exit0.c -o "$build/bench-exit0"

# The simulator's defaults: initialisation succeeds, every interface is there, no journal.
while IFS='=' read -r name _; do
  unset "$name"
done < <(env | grep '^COURIER_SIM_')

results="$build/startup.json"
# -N: no shell in between, so only the two programs' own start-up is timed.
hyperfine -N --warmup 50 --runs "$runs" --export-json "$results" \
  -n courier "$build/app/courier -achv X" \
  -n exit0 "$build/bench-exit0"

python3 - "$results" <<'EOF'
import json
import sys

results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
for name in ("courier", "exit0"):
    r = results[name]
    print(f"{name:8s} {r['mean'] * 1e3:7.3f} ms ± {r['stddev'] * 1e3:.3f} ms "
          f"(median {r['median'] * 1e3:.3f} ms, {len(r['times'])} runs)")
ratio = results["courier"]["mean"] / results["exit0"]["mean"]
print(f"ratio    {ratio:.2f}x  (goal: at most 1.30x, {'met' if ratio <= 1.3 else 'NOT met'})")
EOF
cpu=$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
echo "cpu      ${cpu:-unknown} ($(nproc) cores), $(uname -sr)"
