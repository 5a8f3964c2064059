#!/usr/bin/env bash
# What one request costs in a session against one courier run for the same verb: the processor
# time courier itself uses (user + system), on the simulated platform with its default settings
# and no journal.
#
#   bench/session_cost.sh      # 2000 requests in one session, 200 runs; BENCH_RUNS=N for N runs
#                              # (and 10 N requests)
#
# Builds the 'release' preset's courier. The session's figure is its whole processor time (its
# start, the requests and its end) divided by the requests; a run's is one run's processor time,
# its start-up included (getrusage of the children: no shell or timer is counted). Goal: a
# request in a session costs at most a fiftieth of a run. Each -achv request is answered before
# the next is sent, as a game that waits for its reply would send it.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${BENCH_RUNS:-200}
if ! [[ $runs =~ ^[1-9][0-9]*$ ]]; then
  echo "session_cost.sh: BENCH_RUNS must be a whole number, not \"$runs\"" >&2
  exit 2
fi
scripts/ensure-packages.sh cmake ninja-build g++ libbenchmark-dev libssl-dev libstb-dev python3

build=${BENCH_BUILD_DIR:-build/release}
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target courier

while IFS='=' read -r name _; do
  unset "$name"
done < <(env | grep '^COURIER_SIM_')

python3 - "$build/app/courier" "$runs" <<'PYTHON'
import os
import resource
import subprocess
import sys

courier, runs = sys.argv[1], int(sys.argv[2])
requests = 10 * runs


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


before = children_cpu()
for _ in range(runs):
    subprocess.run([courier, "-achv", "X"], check=True)
run_cost = (children_cpu() - before) / runs

before = children_cpu()
session = subprocess.Popen([courier, "-session"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                           text=True, bufsize=1)
assert session.stdout.readline().startswith("ready ")
for i in range(requests):
    session.stdin.write(f"{i} -achv X\n")
    session.stdin.flush()
    reply = session.stdout.readline()
    assert reply == f"done {i} 0\n", reply
session.stdin.write("end end\n")
session.stdin.close()
session.stdout.read()
assert session.wait() == 0
request_cost = (children_cpu() - before) / requests

ratio = run_cost / request_cost
print(f"run      {run_cost * 1e3:8.3f} ms of processor time ({runs} runs of -achv X)")
print(f"request  {request_cost * 1e3:8.3f} ms of processor time ({requests} requests in one session)")
print(f"ratio    {ratio:.1f}x  (goal: at least 50x, {'met' if ratio >= 50 else 'NOT met'})")
PYTHON
cpu=$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
echo "cpu      ${cpu:-unknown} ($(nproc) cores), $(uname -sr)"
