#!/usr/bin/python3
"""courier beside the platform's real client libraries, which scripts/fetch-real-libraries.sh
fetches into a cache outside the repository (they are never committed).

    real_libraries.py PACKAGE_X64 PACKAGE_X86 WORK_DIR

PACKAGE_X64 and PACKAGE_X86 hold the unpacked win64 and win32 release packages
(tests/packages/check_package.py), whose programs are the builds' own.

Static: every entry point courier binds by name is written in both packages' courier.exe, and each
real release exports its family's initialiser and the six entry points common to both families
(the 32-bit release of SDK 1.37 included, for the win32 package's courier.exe). Under wine64:
the win64 package's courier.exe and courier-doctor.exe are copied beside each real 64-bit release
in a fresh folder. There is no platform client here, so initialisation fails: courier.exe -achv X
must end with status 4 (not initialised) and print nothing, and courier-doctor.exe must name the
release's initialiser, report that initialisation failed and end with status 1. WINEPREFIX, and a
running wineserver, come from the caller.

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

from run_e2e import report

WINE = "/usr/lib/wine/wine64"
FETCH = Path(__file__).resolve().parents[2] / "scripts" / "fetch-real-libraries.sh"
CLASSIC_INIT = "SteamAPI_Init"
INTERNAL_INIT = "SteamInternal_SteamAPI_Init"
COMMON = ["SteamClient", "SteamAPI_GetHSteamUser", "SteamAPI_GetHSteamPipe",
          "SteamAPI_RegisterCallResult", "SteamAPI_UnregisterCallResult", "SteamAPI_RunCallbacks"]
# The real releases: file in the cache, its initialiser, and whether it runs under wine64.
RELEASES = [
    ("sdk-1.37/win32/steam_api.dll", CLASSIC_INIT, False),
    ("sdk-1.37/win64/steam_api64.dll", CLASSIC_INIT, True),
    ("sdk-1.60/win64/steam_api64.dll", INTERNAL_INIT, True),
    ("sdk-1.62/win64/steam_api64.dll", INTERNAL_INIT, True),
]


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def run_wine(arguments, cwd, env):
    """Output goes to files, not pipes: Wine's services would keep a pipe open after the run."""
    with tempfile.TemporaryFile() as stdout, tempfile.TemporaryFile() as stderr:
        process = subprocess.run([WINE] + arguments, cwd=cwd, env=env, stdout=stdout,
                                 stderr=stderr, timeout=120)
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


def beside(library, initialiser, x64, work, env):
    """Problems of courier.exe and courier-doctor.exe run beside a real library."""
    folder = work / f"Game {library.parent.parent.name}"
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    for program in ("courier.exe", "courier-doctor.exe"):
        shutil.copy2(x64 / program, folder)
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
    if len(sys.argv) != 4:
        sys.exit("usage: real_libraries.py PACKAGE_X64 PACKAGE_X86 WORK_DIR")
    x64, x86, work = (Path(arg).resolve() for arg in sys.argv[1:])
    fetched = subprocess.run([str(FETCH)], stdout=subprocess.PIPE, text=True, check=False)
    if fetched.returncode != 0 or not fetched.stdout.strip():
        sys.exit(f"FAIL {FETCH.name} ended with status {fetched.returncode}")
    cache = Path(fetched.stdout.strip().splitlines()[-1])

    env = {name: value for name, value in os.environ.items()
           if not name.startswith("COURIER_SIM_") and name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["WINEDEBUG"] = "-all"

    failed = 0
    for package in (x86, x64):
        failed += report(f"{package.name}: courier.exe names every entry point it binds",
                         names_written(package / "courier.exe"))
    for release, initialiser, runs in RELEASES:
        library = cache / release
        failed += report(f"{release} exports {initialiser} and the common entry points",
                         exports_family(library, initialiser))
        if runs:
            failed += report(f"{release}: courier.exe ends with 0, courier-doctor.exe with 1",
                             beside(library, initialiser, x64, work, env))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
