#!/usr/bin/python3
"""courier's whole success path through each released Windows platform library, with the
stand-in client (tests/real/stand_in_client.cpp, built for Windows) where the library looks for
the platform's client: the case table of tests/real/client_cases.py, as on Linux.

    beside_client.py [--arch x64|x86] PROGRAMS CHECK_EXE CONFIGURE_EXE CLIENT_DLL LAUNCH_EXE
                     KEEPER_EXE WORK_DIR [CACHE]

PROGRAMS holds courier.exe and courier-doctor.exe of the architecture (the unpacked win64 package
under wine64; the win32 build's, the package's own programs, under the 32-bit Wine of the
emulated PC); CHECK_EXE and CONFIGURE_EXE, its developer tools, give the check values and make
the copies set to other settings (as on Linux, see tests/real/beside_client.py; with --arch x86
no notices-off copy and only the cases marked for the emulated PC, to keep its time down).
CLIENT_DLL is the stand-in client built for that architecture, LAUNCH_EXE tests/windows/launch.c
and KEEPER_EXE tests/windows/pid_keeper.c, both built for it. CACHE is the folder
scripts/fetch-real-libraries.sh fills; without it, that script is run to find or fill it. courier
runs in a fresh folder holding the case's files, as on Linux, and is given a case's input
through the launcher (its option "input": a pipe of Windows's own, as a game makes one).

The released library reads HKCU\\Software\\Valve\\Steam\\ActiveProcess: "pid" must be a live
process (SDK 1.37) and SteamClientDll64 (SteamClientDll for 32-bit) the client to load. The
keeper writes both, its own process id and CLIENT_DLL's path, and is ended by its id at the end;
the key is then deleted, so that later runs in the prefix find no client.
WINEPREFIX (a throwaway one), and a running wineserver, come from the caller, with Wine's relay
trace of user32.MessageBoxA enabled there (HKCU\\Software\\Wine\\Debug RelayInclude): the notices
are read from it.

Prints one line per case and exits with status 1 if any failed.
"""

import os
import shutil
import subprocess
import sys
from pathlib import Path

import run_e2e
from run_e2e import windows_path
from real_libraries import library_cache

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "real"))
import client_cases  # noqa: E402  (tests/real, shared with the Linux runs)
from client_cases import report  # noqa: E402

# Each architecture: its releases (cache folder, initialiser) and the registry value naming the
# client's path.
RELEASES = {
    "x64": [("sdk-1.37/win64", "SteamAPI_Init"), ("sdk-1.60/win64", "SteamInternal_SteamAPI_Init"),
            ("sdk-1.62/win64", "SteamInternal_SteamAPI_Init")],
    "x86": [("sdk-1.37/win32", "SteamAPI_Init")],
}
CLIENT_VALUE = {"x64": "SteamClientDll64", "x86": "SteamClientDll"}
CLIENT_NAME = {"x64": "steamclient64.dll", "x86": "steamclient.dll"}


def run_courier(case, notices, exe, launcher, journal, env, cwd):
    """Returns what went wrong in one run of courier.exe through the launcher, in folder cwd
    (made afresh, holding the case's files)."""
    if journal.exists():
        journal.unlink()
    command_line = " ".join([f'"{windows_path(exe)}"'] + case.args).encode()
    env = dict(env, **case.env)
    # Wine's CreateProcessA fails now and then on a busy machine, and Wine itself has ended with
    # status 1 before the launcher said anything; courier never ran then (no journal, no exit code
    # from the launcher), so that start is tried again rather than taken for courier's status.
    # A case's input reaches courier through the launcher, which puts it in a pipe of its own: a
    # Linux pipe is no pipe courier.exe can look into under Wine.
    options = [] if case.input is None else ["input"]
    for _ in range(3):
        client_cases.prepare_folder(case, cwd)
        stdin = None if case.input is None else client_cases.filled_pipe(case.input)
        try:
            result = run_e2e.run_wine([str(launcher), windows_path(exe), command_line.hex()]
                                      + options, env, cwd, stdin)
        finally:
            if stdin is not None:
                os.close(stdin)
        launched = (result.returncode != run_e2e.LAUNCH_FAILED
                    and run_e2e.LAUNCHED_EXIT_CODE.search(result.stderr))
        if launched or journal.exists():
            break
    codes = run_e2e.LAUNCHED_EXIT_CODE.findall(result.stderr)
    if not codes:
        return [f"the launcher reported no exit code (Wine's status {result.returncode}):\n"
                + run_e2e.tail_of(result.stderr)]
    problems = []
    status = int(codes[-1])
    if status != case.status:
        code = f"{status:#x}" if status > 255 else str(status)
        problems.append(f"status {code}, expected {case.status}")
    problems += client_cases.journal_problems(journal.read_text() if journal.exists() else "",
                                              case.operations)
    shown = [(caption.decode(), text.decode()) for owner, text, caption, style
             in run_e2e.NOTICE_CALL.findall(result.stderr)
             if int(owner, 16) == 0 and style.decode() == run_e2e.SYSTEM_MODAL]
    problems += client_cases.notice_problems(case, notices, shown)
    return problems + client_cases.answer_problems(case, cwd, result.stdout)


def run_doctor(case, folder, journal, env):
    # courier-doctor always prints its report: a run that printed nothing and did not end with 0
    # is one that Wine did not start (as happens now and then on a busy machine), so it is tried
    # again, three times at most; what a run that did start printed is judged as it is.
    for _ in range(3):
        if journal.exists():
            journal.unlink()
        result = run_e2e.run_wine([str(folder / "courier-doctor.exe")] + case.args,
                                  dict(env, **case.env))
        if result.stdout or result.returncode == 0:
            break
    text = journal.read_text() if journal.exists() else ""
    return client_cases.doctor_problems(case, result.returncode,
                                        result.stdout.decode("ascii", "replace"), text)


def main():
    arch = run_e2e.arch_option(sys.argv)
    if len(sys.argv) not in (8, 9):
        sys.exit("usage: beside_client.py [--arch x64|x86] PROGRAMS CHECK_EXE CONFIGURE_EXE "
                 "CLIENT_DLL LAUNCH_EXE KEEPER_EXE WORK_DIR [CACHE]")
    programs_dir, check, configure, client, launcher, keeper_exe, work = (
        Path(arg).resolve() for arg in sys.argv[1:8])
    cache = library_cache(sys.argv[8] if len(sys.argv) == 9 else None)

    base_env = {name: value for name, value in os.environ.items()
                if not name.startswith(("COURIER_SIM_", "COURIER_CLIENT_"))
                and name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    base_env["WINEDEBUG"] = "-all"
    journal = work / "journal.txt"
    base_env["COURIER_CLIENT_JOURNAL"] = windows_path(journal)
    relay_env = dict(base_env, WINEDEBUG="-all,+relay")

    if work.exists():
        shutil.rmtree(work)
    (work / "client").mkdir(parents=True)
    shutil.copy2(client, work / "client" / CLIENT_NAME[arch])

    def wine_output(*arguments):
        result = run_e2e.run_wine([str(argument) for argument in arguments], base_env)
        if result.returncode != 0:
            sys.exit(f"FAIL {arguments}: status {result.returncode}\n"
                     + run_e2e.tail_of(result.stderr))
        return result.stdout.decode("ascii", "replace")

    def check_value(text):
        return wine_output(check, text).strip()

    shown = wine_output(configure, "--show",
                        windows_path(programs_dir / "courier.exe"))
    overlay = next(line.split(": ", 1)[1].strip() for line in shown.splitlines()
                   if line.startswith("overlay page address: "))
    # Each copy of courier.exe: (settings given to courier-configure.exe, shows notices). In the
    # emulated PC, where each start of a program costs seconds, the notices-off copy is left out:
    # what notices off changes is courier's own, and the 32-bit end-to-end table beside the
    # simulated platform runs it there.
    quiet = arch != "x86"
    one_second = ["--result-timeout-seconds", "1", "--store-confirmation-seconds", "1",
                  "--extras-timeout-seconds", "1"]
    variants = {"as built": ([], True), "one second": (one_second, True)}
    if quiet:
        variants["quiet"] = (one_second + ["--notices", "off"], False)
        variants["no wait"] = (["--store-confirmation-seconds", "0"], True)
    programs = {}
    for variant, (options, _) in variants.items():
        programs[variant] = work / f"courier {variant}.exe"
        if options:
            wine_output(configure, *options, "--output",
                        windows_path(programs[variant]), windows_path(programs_dir / "courier.exe"))
        else:
            shutil.copy2(programs_dir / "courier.exe", programs[variant])
    version = wine_output(configure, "--version").split()[-1]
    cases = client_cases.cases(check_value, overlay, version)

    keeper = subprocess.Popen([run_e2e.WINE, str(keeper_exe), CLIENT_VALUE[arch],
                               windows_path(work / "client" / CLIENT_NAME[arch])],
                              env=base_env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    failed = 0
    try:
        if keeper.stdout.readline().strip() != b"ready":
            sys.exit("FAIL the pid keeper did not start")
        for release, initialiser in RELEASES[arch]:
            library = cache / release / run_e2e.DLL
            folders = {}
            for variant in variants:
                folder = work / f"Game {release.replace('/', ' ')} {variant}"
                folder.mkdir(parents=True)
                shutil.copy2(programs[variant], folder / "courier.exe")
                shutil.copy2(programs_dir / "courier-doctor.exe", folder)
                shutil.copy2(library, folder)
                folders[variant] = folder
            for case in cases:
                if arch == "x86" and not case.emulated_pc:
                    continue
                for variant in client_cases.copies(case, quiet):
                    failed += report(f"{release}, {variant}: {case.name}",
                                     run_courier(case, variants[variant][1],
                                                 folders[variant] / "courier.exe", launcher,
                                                 journal, relay_env, work / "game"))
            for case in client_cases.doctor_cases(initialiser, check_value):
                failed += report(f"{release}: courier-doctor.exe, {case.name}",
                                 run_doctor(case, folders["as built"], journal, base_env))
    finally:
        keeper.kill()
        keeper.wait()
        # The prefix is the caller's: leave no client for later runs beside a released library.
        run_e2e.run_wine(["reg", "delete", r"HKCU\Software\Valve\Steam", "/f"], base_env)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
