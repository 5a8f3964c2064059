#!/usr/bin/python3
"""The win64 release package, unpacked, run under wine64 as a game developer first runs it.

    package_e2e.py BUILD_X64 PACKAGE_DIR WORK_DIR

PACKAGE_DIR holds the unpacked courier-VERSION-win64.zip (tests/packages/check_package.py).
Each tool prints its name and the build's project version with --version; courier.exe, copied
with the package's simulated-platform/steam_api64.dll beside it into a fresh folder, unlocks an
achievement on the simulated platform and stores statistics; courier-doctor.exe there says
courier can work. courier.exe copied into a copy of the package's simulated-platform/ plays its
example game there: an unlock one run stores, a later run reads back (the simulated library finds
the game file in its own folder). The runs beside the real libraries take the same programs
(tests/windows/real_libraries.py). WINEPREFIX, and a running wineserver, come from the caller.

Prints one line per check and exits with status 1 if any failed.
"""

import os
import re
import shutil
import sys
from pathlib import Path

from real_libraries import run_wine
from run_e2e import report

TOOLS = ["developer-tools/courier-check.exe", "developer-tools/courier-configure.exe",
         "courier-doctor.exe"]


def run_printing(arguments, cwd, env):
    """run_wine for a program that prints its answer: a run that printed nothing and did not end
    with 0 is taken for one that Wine did not start, and is tried again, three times at most."""
    for _ in range(3):
        status, printed = run_wine(arguments, cwd, env)
        if printed or status == 0:
            break
    return status, printed


def versions(package, version, env):
    problems = []
    for tool in TOOLS:
        status, printed = run_printing([str(package / tool), "--version"], package, env)
        name = Path(tool).stem
        if status != 0 or printed.replace("\r\n", "\n") != f"{name} {version}\n":
            problems.append(f"{tool} --version: status {status}, printed {printed!r}; "
                            f"expected 0, {name} {version}")
    return problems


def run_journaled(arguments, cwd, env, journal):
    """run_wine for a courier.exe that journals to JOURNAL: a run that left no journal never
    started courier (Wine now and then fails to start a program on a busy machine), and is tried
    again, three times at most; what the last run did is judged as before."""
    for _ in range(3):
        journal.unlink(missing_ok=True)
        status, printed = run_wine(arguments, cwd, {**env, "COURIER_SIM_JOURNAL": str(journal)})
        if journal.exists():
            break
    return status, printed


def beside_simulated(package, work, env):
    folder = work / "Game"
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    for program in ("courier.exe", "courier-doctor.exe"):
        shutil.copy2(package / program, folder)
    shutil.copy2(package / "simulated-platform" / "steam_api64.dll", folder)
    journal = work / "journal.txt"
    journal.unlink(missing_ok=True)

    problems = []
    status, printed = run_journaled([str(folder / "courier.exe"), "-achv", "ACH_WIN_ONE_GAME"],
                                    folder, env, journal)
    lines = journal.read_text().splitlines() if journal.exists() else []
    for line in ['SetAchievement "ACH_WIN_ONE_GAME"', "StoreStats"]:
        if line not in lines:
            problems.append(f"courier.exe -achv: the journal lacks {line!r}: {lines}")
    if status != 0 or printed:
        problems.append(f"courier.exe: status {status}, printed {printed!r}; expected 0, nothing")
    status, printed = run_printing([str(folder / "courier-doctor.exe")], folder, env)
    if status != 0 or "courier can work here." not in printed:
        problems.append(f"courier-doctor.exe: status {status}, expected 0; printed {printed!r}")
    return problems


def example_game(package, work, env):
    folder = work / "Sim Game"
    if folder.exists():
        shutil.rmtree(folder)
    shutil.copytree(package / "simulated-platform", folder)
    shutil.copy2(package / "courier.exe", folder)
    journal = work / "game-journal.txt"
    problems = []
    status, printed = run_journaled([str(folder / "courier.exe"), "-achv", "ACH_WIN_ONE_GAME"],
                                    work, env, journal)
    if status != 0 or printed:
        problems.append(f"-achv: status {status}, printed {printed!r}; expected 0, nothing")
    status, printed = run_journaled([str(folder / "courier.exe"), "-read", "-",
                                     "ACH_WIN_ONE_GAME", "ACH_TRAVEL_FAR"], work, env, journal)
    expected = "achievement ACH_WIN_ONE_GAME unlocked\nachievement ACH_TRAVEL_FAR locked\n"
    if status != 0 or printed.replace("\r\n", "\n") != expected:
        problems.append(f"a later -read: status {status}, printed {printed!r}; expected 0, "
                        f"{expected!r}")
    if not (folder / "simulated-game.state").is_file():
        problems.append("no simulated-game.state beside the game file")
    return problems


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: package_e2e.py BUILD_X64 PACKAGE_DIR WORK_DIR")
    build, package, work = (Path(arg).resolve() for arg in sys.argv[1:])
    cache = (build / "CMakeCache.txt").read_text(encoding="utf-8", errors="replace")
    version = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache, re.M).group(1)
    env = {name: value for name, value in os.environ.items()
           if not name.startswith("COURIER_SIM_") and name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["WINEDEBUG"] = "-all"

    failed = report(f"win64 package: each tool prints \"NAME {version}\" with --version",
                    versions(package, version, env))
    failed += report("win64 package: courier.exe and courier-doctor.exe beside its simulated "
                     "steam_api64.dll", beside_simulated(package, work, env))
    failed += report("win64 package: courier.exe in simulated-platform/ plays its example game",
                     example_game(package, work, env))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
