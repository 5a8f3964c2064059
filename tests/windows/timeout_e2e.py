#!/usr/bin/python3
"""A score submission, and a read back, against a platform that never answers, under Wine. Copies
of BUILD's courier.exe, set by BUILD's courier-configure.exe as a game developer would, must give
up on the find, on the upload, and on the player's statistics, after their configured result time
limit and within SLACK seconds more (1.5 by default) than a run of the same copy that asks the
platform nothing takes just before (Wine's own start, slow on a busy machine, is timed apart),
and end with that step's status: 9 for the find and 10 for the upload, each with its notice, 16 for the
statistics, with no answer written. One copy is set to a limit of one second with notices on,
another to two seconds with notices off, which must show nothing.

    timeout_e2e.py [--arch x64|x86] BUILD LAUNCH_EXE WORK_DIR [SLACK]

BUILD is the release build itself (windows-x64 under wine64, windows-x86 in the emulated PC of
scripts/emulated-pc/), so no test-only build is needed.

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
    run_e2e.arch_option(sys.argv)
    if len(sys.argv) not in (4, 5):
        sys.exit("usage: timeout_e2e.py [--arch x64|x86] BUILD LAUNCH_EXE WORK_DIR [SLACK]")
    build, launcher, work = (Path(arg).resolve() for arg in sys.argv[1:4])
    slack = float(sys.argv[4]) if len(sys.argv) == 5 else 1.5
    secret = run_e2e.cache_value(build, "COURIER_SCORE_CHECK_SECRET").encode()
    # Each folder: its result time limit, whether notices are shown, and what to configure.
    games = {"Slow Game": (1, True, ["--result-timeout-seconds", "1"]),
             "Quiet Slow Game": (2, False, ["--result-timeout-seconds", "2", "--notices", "off"])}
    journal = work / "journal.txt"
    env = {name: value for name, value in os.environ.items()
           if not name.startswith("COURIER_SIM_") and name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    failed = 0
    for name, (_, _, options) in games.items():
        game = work / name
        game.mkdir(parents=True, exist_ok=True)
        for built in ("courier.exe", run_e2e.DLL):
            shutil.copy2(build / "app" / built, game / built)
        configured = run_wine([str(build / "app" / "courier-configure.exe"), *options,
                               windows_path(game / "courier.exe")], dict(env, WINEDEBUG="-all"))
        failed += run_e2e.report(f"{name}: courier-configure.exe {' '.join(options)}",
                                 [] if configured.returncode == 0 else [configured.stderr.decode()])
    env["WINEDEBUG"] = "-all,+relay"

    check = hashlib.md5(b"7" + secret).hexdigest().encode()
    command = b"{exe} -score 7 BOARD " + check
    start = ["SteamInternal_SteamAPI_Init null", STATS, 'FindLeaderboard "BOARD" -> 1',
             "SteamAPI_RegisterCallResult 1104 1"]
    store = run_e2e.STORE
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
        Case("statistics that never come", b"{exe} -read {work}\\answer.txt NAME",
             start[:2] + ["SteamAPI_RegisterCallback 1101", "RequestCurrentStats",
                          "SteamAPI_UnregisterCallback 1101"],
             status=16, env={"COURIER_SIM_REQUEST": "never"}, answer=("answer.txt", None)),
    ]
    for name, (limit, shown, _) in games.items():
        for case in cases:
            if not shown:
                case = dataclasses.replace(case, notices=[])
            exe = work / name / "courier.exe"
            # The same start with no verb: what Wine and courier's start cost on this machine now.
            began = time.monotonic()
            run_wine([str(launcher), windows_path(exe), f'"{windows_path(exe)}"'.encode().hex()],
                     env)
            start_cost = time.monotonic() - began
            began = time.monotonic()
            problems = run_e2e.run_case(case, exe, launcher, journal, env, secret)
            took = time.monotonic() - began
            if not limit <= took < start_cost + limit + slack:
                problems.append(f"took {took:.2f} s, a start with no verb {start_cost:.2f} s")
            failed += run_e2e.report(f"{name}: {case.name} ({took:.2f} s)", problems)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
