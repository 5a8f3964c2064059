#!/usr/bin/python3
"""A score submission against a platform that never answers, under Wine: courier.exe of BUILD
must give up on the find, and on the upload, after its COURIER_RESULT_TIMEOUT_SECONDS and within
SLACK seconds more (1.5 by default: a second, plus Wine's own start), with that step's notice, and
end with status 0.

    timeout_e2e.py [--arch x64|x86] BUILD LAUNCH_EXE WORK_DIR [SLACK]

Under wine64 BUILD is a windows-x64 build configured with a one-second limit; in the emulated PC
(scripts/emulated-pc/) it is the release build itself, with its own limit.

WINEPREFIX, the relay trace of MessageBoxA and a running wineserver come from the caller, as for
run_e2e.py, whose helpers this uses.
"""

import hashlib
import os
import shutil
import sys
import time
from pathlib import Path

import run_e2e
from run_e2e import FIND_FAILED, STATS, UPLOAD_FAILED, Case


def main():
    run_e2e.arch_option(sys.argv)
    if len(sys.argv) not in (4, 5):
        sys.exit("usage: timeout_e2e.py [--arch x64|x86] BUILD LAUNCH_EXE WORK_DIR [SLACK]")
    build, launcher, work = (Path(arg).resolve() for arg in sys.argv[1:4])
    slack = float(sys.argv[4]) if len(sys.argv) == 5 else 1.5
    secret = run_e2e.cache_value(build, "COURIER_SCORE_CHECK_SECRET").encode()
    limit = int(run_e2e.cache_value(build, "COURIER_RESULT_TIMEOUT_SECONDS"))
    run_e2e.WINE_TIME_LIMIT = 2 * limit + 120
    game = work / "Slow Game"
    game.mkdir(parents=True, exist_ok=True)
    for name in ("courier.exe", run_e2e.DLL):
        shutil.copy2(build / "app" / name, game / name)
    journal = work / "journal.txt"
    env = {name: value for name, value in os.environ.items()
           if not name.startswith("COURIER_SIM_") and name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["WINEDEBUG"] = "-all,+relay"

    check = hashlib.md5(b"7" + secret).hexdigest().encode()
    command = b"{exe} -score 7 BOARD " + check
    start = ["SteamInternal_SteamAPI_Init null", STATS, 'FindLeaderboard "BOARD" -> 1',
             "SteamAPI_RegisterCallResult 1104 1"]
    store = [STATS, "StoreStats"]
    cases = [
        Case("a find that never ends", command,
             start + ["SteamAPI_UnregisterCallResult 1104 1"] + store,
             notices=[FIND_FAILED], env={"COURIER_SIM_FIND": "never"}),
        Case("an upload that never ends", command,
             start + ["deliver LeaderboardFindResult_t 1 found=true leaderboard=1001 "
                      "ioFailure=false", STATS, "UploadLeaderboardScore 1001 1 7 null 0 -> 2",
                      "SteamAPI_RegisterCallResult 1106 2",
                      "SteamAPI_UnregisterCallResult 1106 2"] + store,
             notices=[UPLOAD_FAILED], env={"COURIER_SIM_UPLOAD": "never"}),
    ]
    failed = 0
    for case in cases:
        began = time.monotonic()
        problems = run_e2e.run_case(case, game / "courier.exe", launcher, journal, env, secret)
        took = time.monotonic() - began
        if not limit <= took < limit + slack:
            problems.append(f"took {took:.2f} s")
        failed += run_e2e.report(f"{case.name} ({took:.2f} s)", problems)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
