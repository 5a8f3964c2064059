#!/usr/bin/python3
"""courier's whole success path through each released Linux platform library, with the stand-in
client (tests/real/stand_in_client.cpp) where the library looks for the platform's client.

    beside_client.py COURIER_DIR COURIER_CHECK COURIER_CONFIGURE CLIENT CACHE

COURIER_DIR holds courier and courier-doctor (a build's app/ folder, or the unpacked Linux
package), COURIER_CHECK and COURIER_CONFIGURE are the developer tools of the same build, CLIENT the
stand-in client built natively (steamclient.so), CACHE the folder scripts/real-libraries.sh fills.

The released library reads $HOME/.steam/steam.pid (SDK 1.37 wants a live process there) and
loads $HOME/.steam/sdk64/steamclient.so: HOME points at a temporary folder holding the stand-in
and the process id of a keeper started here, which is ended by its id at the end. Every case of
tests/real/client_cases.py runs beside each release: courier as given (the cases whose result
never comes with a copy set to one-second result and store limits by COURIER_CONFIGURE, those
that say so with a copy set not to wait for the store's answer), and every case with a notice
also with a copy set to notices off. courier runs in a fresh folder holding the case's files,
its standard input the case's input when it gives one. Each compares the exit status, the
operations in the client's journal, the notices courier writes on standard error and the files
it writes (or its standard output);
courier-doctor's cases compare its status and lines, and its journal may hold no call that
changes anything.

Prints one line per case and exits with status 1 if any failed.
"""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import client_cases
from client_cases import report

RELEASES = [("1.37", "SteamAPI_Init"), ("1.60", "SteamInternal_SteamAPI_Init"),
            ("1.62", "SteamInternal_SteamAPI_Init")]
LIBRARY = "libsteam_api.so"
TIME_LIMIT = 60  # seconds a run may take before its case fails
NOTICE_CAPTIONS = ("Message", "Warning")


def run(program, args, env, cwd, data=None):
    """data: the bytes of standard input (a pipe closed after them), or None: left as it is."""
    stdin = None if data is None else client_cases.filled_pipe(data)
    try:
        return subprocess.run([str(program)] + args, env=env, cwd=cwd, stdin=stdin,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=TIME_LIMIT,
                              check=False)
    except subprocess.TimeoutExpired:
        return None
    finally:
        if stdin is not None:
            os.close(stdin)


def configured(configure, courier, output, *options):
    subprocess.run([str(configure), *options, "--output", str(output), str(courier)], check=True,
                   stdout=subprocess.DEVNULL)
    return output


def notices_shown(stderr):
    shown = []
    for line in stderr.decode("ascii", "replace").splitlines():
        caption, _, text = line.partition(": ")
        if caption in NOTICE_CAPTIONS:
            shown.append((caption, text))
    return shown


def run_case(case, folder, notices, journal, base_env, cwd):
    if journal.exists():
        journal.unlink()
    client_cases.prepare_folder(case, cwd)
    env = dict(base_env, **case.env)
    result = run(folder / "courier", case.args, env, cwd, case.input)
    if result is None:
        return [f"still running after {TIME_LIMIT} s"]
    problems = []
    if result.returncode != case.status:
        problems.append(f"status {result.returncode}, expected {case.status}")
    text = journal.read_text() if journal.exists() else ""
    problems += client_cases.journal_problems(text, case.operations)
    problems += client_cases.notice_problems(case, notices, notices_shown(result.stderr))
    return problems + client_cases.answer_problems(case, cwd, result.stdout)


def run_doctor(case, folder, journal, base_env, cwd):
    if journal.exists():
        journal.unlink()
    result = run(folder / "courier-doctor", case.args, dict(base_env, **case.env), cwd)
    if result is None:
        return [f"still running after {TIME_LIMIT} s"]
    text = journal.read_text() if journal.exists() else ""
    return client_cases.doctor_problems(case, result.returncode,
                                        result.stdout.decode("ascii", "replace"), text)


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__.split("\n\n")[1])
    courier_dir, check, configure, client, cache = (Path(arg).resolve() for arg in sys.argv[1:])

    def check_value(text):
        return subprocess.run([str(check), text], stdout=subprocess.PIPE, text=True,
                              check=True).stdout.strip()

    shown = subprocess.run([str(configure), "--show", str(courier_dir / "courier")],
                           stdout=subprocess.PIPE, text=True, check=True).stdout
    overlay = next(line.split(": ", 1)[1] for line in shown.splitlines()
                   if line.startswith("overlay page address: "))
    version = subprocess.run([str(configure), "--version"], stdout=subprocess.PIPE, text=True,
                             check=True).stdout.split()[-1]
    cases = client_cases.cases(check_value, overlay, version)

    failed = 0
    with tempfile.TemporaryDirectory(prefix="courier-beside-client.") as temporary:
        work = Path(temporary)
        home = work / "home"
        (home / ".steam" / "sdk64").mkdir(parents=True)
        shutil.copy2(client, home / ".steam" / "sdk64" / "steamclient.so")
        journal = work / "journal.txt"
        base_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(home),
                    "COURIER_CLIENT_JOURNAL": str(journal)}
        courier = courier_dir / "courier"
        variants = {  # folder: (courier, shows notices)
            "as built": (courier, True),
            "one second": (configured(configure, courier, work / "courier-1s",
                                      "--result-timeout-seconds", "1",
                                      "--store-confirmation-seconds", "1",
                                      "--extras-timeout-seconds", "1"), True),
            "no wait": (configured(configure, courier, work / "courier-no-wait",
                                   "--store-confirmation-seconds", "0"), True),
            "quiet": (configured(configure, courier, work / "courier-quiet",
                                 "--result-timeout-seconds", "1", "--store-confirmation-seconds",
                                 "1", "--extras-timeout-seconds", "1", "--notices", "off"),
                      False),
        }
        keeper = subprocess.Popen(["sleep", "3600"])
        try:
            (home / ".steam" / "steam.pid").write_text(f"{keeper.pid}\n")
            for release, initialiser in RELEASES:
                library = cache / f"sdk-{release}" / "linux64" / LIBRARY
                folders = {}
                for variant, (program, _) in variants.items():
                    folder = work / f"sdk-{release}" / variant
                    folder.mkdir(parents=True)
                    shutil.copy2(program, folder / "courier")
                    shutil.copy2(courier_dir / "courier-doctor", folder)
                    shutil.copy2(library, folder)
                    folders[variant] = folder
                for case in cases:
                    for variant in client_cases.copies(case):
                        notices = variants[variant][1]
                        failed += report(
                            f"SDK {release}, {variant}: {case.name}",
                            run_case(case, folders[variant], notices, journal, base_env,
                                     work / "game"))
                for case in client_cases.doctor_cases(initialiser, check_value):
                    failed += report(f"SDK {release}: courier-doctor, {case.name}",
                                     run_doctor(case, folders["as built"], journal, base_env,
                                                work))
        finally:
            keeper.kill()
            keeper.wait()
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
