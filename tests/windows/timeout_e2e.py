#!/usr/bin/python3
"""A score submission against a platform that never answers, under wine64: a windows-x64 build
configured with COURIER_RESULT_TIMEOUT_SECONDS=1 must give up on the find, and on the upload,
within the limit plus a second, with that step's notice, and end with that step's status (9 for
the find, 10 for the upload). A copy set by the build's courier-configure.exe to a limit of two
seconds and notices off must do the same within its own limit, with no notice.

    timeout_e2e.py TIMEOUT_BUILD_X64 LAUNCH_EXE WORK_DIR

WINEPREFIX, the relay trace of MessageBoxA and a running wineserver come from the caller, as for
run_e2e.py, whose helpers this uses.
"""

import dataclasses
import hashlib
import os
import shutil
import sys
import time
from pathlib import Path

import run_e2e
from run_e2e import FIND_FAILED, STATS, UPLOAD_FAILED, Case, run_wine, windows_path


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: timeout_e2e.py TIMEOUT_BUILD_X64 LAUNCH_EXE WORK_DIR")
    build, launcher, work = (Path(arg).resolve() for arg in sys.argv[1:])
    secret = run_e2e.cache_value(build, "COURIER_SCORE_CHECK_SECRET").encode()
    # Each folder: its result time limit, whether notices are shown, and what to configure.
    games = {"Slow Game": (1, True, []),
             "Quiet Slow Game": (2, False, ["--result-timeout-seconds", "2", "--notices", "off"])}
    journal = work / "journal.txt"
    env = {name: value for name, value in os.environ.items()
           if not name.startswith("COURIER_SIM_") and name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    failed = 0
    for name, (_, _, options) in games.items():
        game = work / name
        game.mkdir(parents=True, exist_ok=True)
        for built in ("courier.exe", "steam_api64.dll"):
            shutil.copy2(build / "app" / built, game / built)
        if options:
            configured = run_wine([str(build / "app" / "courier-configure.exe"), *options,
                                   windows_path(game / "courier.exe")], dict(env, WINEDEBUG="-all"))
            failed += run_e2e.report(f"{name}: courier-configure.exe {' '.join(options)}",
                                     [] if configured.returncode == 0 else
                                     [configured.stderr.decode()])
    env["WINEDEBUG"] = "-all,+relay"

    check = hashlib.md5(b"7" + secret).hexdigest().encode()
    command = b"{exe} -score 7 BOARD " + check
    start = ["SteamInternal_SteamAPI_Init null", STATS, 'FindLeaderboard "BOARD" -> 1',
             "SteamAPI_RegisterCallResult 1104 1"]
    store = [STATS, "StoreStats"]
    cases = [
        Case("a find that never ends", command,
             start + ["SteamAPI_UnregisterCallResult 1104 1"] + store,
             status=9, notices=[FIND_FAILED], env={"COURIER_SIM_FIND": "never"}),
        Case("an upload that never ends", command,
             start + ["deliver LeaderboardFindResult_t 1 found=true leaderboard=1001 "
                      "ioFailure=false", STATS, "UploadLeaderboardScore 1001 1 7 null 0 -> 2",
                      "SteamAPI_RegisterCallResult 1106 2",
                      "SteamAPI_UnregisterCallResult 1106 2"] + store,
             status=10, notices=[UPLOAD_FAILED], env={"COURIER_SIM_UPLOAD": "never"}),
    ]
    for name, (limit, shown, _) in games.items():
        for case in cases:
            if not shown:
                case = dataclasses.replace(case, notices=[])
            began = time.monotonic()
            problems = run_e2e.run_case(case, work / name / "courier.exe", launcher, journal, env,
                                        secret)
            took = time.monotonic() - began
            if not limit <= took < limit + 1.5:  # the limit, plus a second, plus Wine's own start
                problems.append(f"took {took:.2f} s")
            failed += run_e2e.report(f"{name}: {case.name} ({took:.2f} s)", problems)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
