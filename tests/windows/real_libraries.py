#!/usr/bin/python3
"""courier beside the platform's real client libraries, which scripts/fetch-real-libraries.sh
fetches into a cache outside the repository (they are never committed).

    real_libraries.py [--arch x64|x86] PROGRAMS OTHER_PROGRAMS WORK_DIR [CACHE]

PROGRAMS holds courier.exe and courier-doctor.exe of the architecture under test, OTHER_PROGRAMS
those of the other one: the unpacked win64 and win32 release packages (tests/packages/), whose
programs are the builds' own, or a build's app/ folder.

Static: every entry point courier binds by name is written in both folders' courier.exe, and each
real release exports its family's initialiser and the six entry points common to both families.
Under Wine: PROGRAMS' courier.exe and courier-doctor.exe are copied beside each real release of
that architecture (x64 by default, under wine64; x86, the 32-bit release of SDK 1.37, under the
32-bit Wine of the emulated PC of scripts/emulated-pc/) in a fresh folder. CACHE is the folder
scripts/fetch-real-libraries.sh fills; without it, that script is run to find or fill it. There is
no platform client here, so initialisation fails: courier.exe -achv X must end with status 4 (not
initialised) and print nothing, and courier-doctor.exe must name the release's initialiser, report that
initialisation failed and end with status 1. WINEPREFIX, and a running wineserver, come from the
caller.

Prints one line per check and exits with status 1 if any failed.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import pefile

import run_e2e
from run_e2e import report

FETCH = Path(__file__).resolve().parents[2] / "scripts" / "real-libraries.sh"


def library_cache(given):
    """The folder of the real libraries: given, or found (and filled where needed) by FETCH."""
    if given is not None:
        return Path(given).resolve()
    fetched = subprocess.run([str(FETCH)], stdout=subprocess.PIPE, text=True, check=False)
    if fetched.returncode != 0:
        sys.exit(f"FAIL {FETCH.name} ended with status {fetched.returncode}")
    return Path(fetched.stdout.rstrip("\n"))
CLASSIC_INIT = "SteamAPI_Init"
INTERNAL_INIT = "SteamInternal_SteamAPI_Init"
COMMON = ["SteamClient", "SteamAPI_GetHSteamUser", "SteamAPI_GetHSteamPipe",
          "SteamAPI_RegisterCallResult", "SteamAPI_UnregisterCallResult", "SteamAPI_RunCallbacks",
          "SteamAPI_RegisterCallback", "SteamAPI_UnregisterCallback"]
# The real releases: file in the cache, its initialiser, its architecture.
RELEASES = [
    ("sdk-1.37/win32/steam_api.dll", CLASSIC_INIT, "x86"),
    ("sdk-1.37/win64/steam_api64.dll", CLASSIC_INIT, "x64"),
    ("sdk-1.60/win64/steam_api64.dll", INTERNAL_INIT, "x64"),
    ("sdk-1.62/win64/steam_api64.dll", INTERNAL_INIT, "x64"),
]


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def run_wine(arguments, cwd, env):
    """Output goes to files, not pipes: Wine's services would keep a pipe open after the run."""
    with tempfile.TemporaryFile() as stdout, tempfile.TemporaryFile() as stderr:
        process = subprocess.run([run_e2e.WINE] + arguments, cwd=cwd, env=env, stdout=stdout,
                                 stderr=stderr, timeout=run_e2e.WINE_TIME_LIMIT)
        stdout.seek(0)
        return process.returncode, stdout.read().decode("ascii", "replace")


def names_written(exe):
    """Problems: the entry-point names not found in exe as whole NUL-terminated strings."""
    data = exe.read_bytes()
    missing = [name for name in [CLASSIC_INIT, INTERNAL_INIT] + COMMON
               if not re.search(rb"(?<![A-Za-z0-9_])" + name.encode() + rb"\0", data)]
    return [f"{exe} does not hold the names {missing}"] if missing else []


def exports_family(library, initialiser):
    pe = pefile.PE(str(library), fast_load=True)
    pe.parse_data_directories(
        directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXPORT"]])
    entries = getattr(pe, "DIRECTORY_ENTRY_EXPORT", None)
    exported = {symbol.name.decode("ascii") for symbol in entries.symbols
                if symbol.name} if entries else set()
    missing = [name for name in [initialiser] + COMMON if name not in exported]
    return [f"{library} does not export {missing}"] if missing else []


def beside(library, initialiser, programs, work, env):
    """Problems of courier.exe and courier-doctor.exe run beside a real library."""
    folder = work / f"Game {library.parent.parent.name}"
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    for program in ("courier.exe", "courier-doctor.exe"):
        shutil.copy2(programs / program, folder)
    shutil.copy2(library, folder)

    problems = []
    status, printed = run_wine([str(folder / "courier.exe"), "-achv", "X"], folder, env)
    if status != 4 or printed:
        problems.append(f"courier.exe: status {status}, printed {printed!r}; expected 4, nothing")

    status, printed = run_wine([str(folder / "courier-doctor.exe")], folder, env)
    lines = [" ".join(line.split()) for line in printed.splitlines()]
    expected = [f"library: {windows_path(folder / library.name)}",
                *(f"{name} found" for name in [initialiser] + COMMON),
                f"initialiser: {initialiser}", "initialisation: failed"]
    missing = [line for line in expected if not any(seen.startswith(line) for seen in lines)]
    if status != 1 or missing:
        problems.append(f"courier-doctor.exe: status {status}, expected 1; lines {missing} not "
                        "printed; printed:\n       " + "\n       ".join(lines))
    return problems


def main():
    arch = run_e2e.arch_option(sys.argv)
    if len(sys.argv) not in (4, 5):
        sys.exit("usage: real_libraries.py [--arch x64|x86] PROGRAMS OTHER_PROGRAMS WORK_DIR [CACHE]")
    programs, other_programs, work = (Path(arg).resolve() for arg in sys.argv[1:4])
    cache = library_cache(sys.argv[4] if len(sys.argv) == 5 else None)

    env = {name: value for name, value in os.environ.items()
           if not name.startswith("COURIER_SIM_") and name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["WINEDEBUG"] = "-all"

    failed = 0
    for folder in (programs, other_programs):
        failed += report(f"{folder}: courier.exe names every entry point it binds",
                         names_written(folder / "courier.exe"))
    for release, initialiser, release_arch in RELEASES:
        library = cache / release
        failed += report(f"{release} exports {initialiser} and the common entry points",
                         exports_family(library, initialiser))
        if release_arch == arch:
            failed += report(f"{release}: courier.exe ends with 4, courier-doctor.exe with 1",
                             beside(library, initialiser, programs, work, env))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
