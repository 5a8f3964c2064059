#!/usr/bin/python3
"""courier-configure.exe under Wine: a game developer sets their own secret and overlay address
in a released courier.exe (and courier-check.exe) without a compiler.

    configure_e2e.py [--arch x64|x86] BUILD OTHER_BUILD LAUNCH_EXE WORK_DIR

BUILD's courier-configure.exe (x64 by default, under wine64; x86 under the 32-bit Wine of the
emulated PC of scripts/emulated-pc/) sets BUILD's courier.exe and courier-check.exe, and
OTHER_BUILD's courier.exe. The configured courier.exe of BUILD must accept a check value
computed with the new secret, refuse one computed with the old, and open the new address;
courier-check.exe must print the new check values; set to notices off and another time limit,
--show must report both (and no secret) and a refused score must end with status 5 and no notice;
a read-only courier.exe must stay read-only; bad values, a courier of an older layout, a file that
is not a courier build, a copy cut short and --output onto a file of the developer's must be
refused and left unchanged; and the configured programs of both architectures must still pass the
PE checks.
WINEPREFIX, the relay trace of MessageBoxA and a running wineserver come from the caller, as for
run_e2e.py, whose helpers this uses.
"""

import hashlib
import os
import shutil
import subprocess
import sys
from pathlib import Path

import run_e2e
from run_e2e import CHECK_ERROR, FRIENDS, STATS, SUBMITTED, Case, report, run_wine, windows_path

NEW_SECRET = b"my12charsec!"
NEW_ADDRESS = "https://mygame.example/scores?from=courier"


def run_printing(arguments, env):
    """run_wine for a program that prints its answer on standard output: a run that printed nothing
    there and did not end with 0 is taken for one that Wine did not start (seen once on a busy
    machine), and is tried again, three times at most; what it then printed is judged as before."""
    for _ in range(3):
        result = run_wine(arguments, env)
        if result.stdout or result.returncode == 0:
            break
    return result


def configure(tool, program, env, *options):
    return run_wine([str(tool), *options, windows_path(program)], env)


def main():
    arch = run_e2e.arch_option(sys.argv)
    other = run_e2e.other_arch(arch)
    if len(sys.argv) != 5:
        sys.exit("usage: configure_e2e.py [--arch x64|x86] BUILD OTHER_BUILD LAUNCH_EXE WORK_DIR")
    build, other_build, launcher, work = (Path(arg).resolve() for arg in sys.argv[1:])
    other_courier = f"courier-{other}.exe"
    old_secret = run_e2e.cache_value(build, "COURIER_SCORE_CHECK_SECRET").encode()
    game = work / "Configured Game"
    game.mkdir(parents=True, exist_ok=True)
    for built in ("app/courier.exe", f"app/{run_e2e.DLL}", "app/courier-configure.exe",
                  "score/courier-check.exe"):
        shutil.copy2(build / built, game)
    shutil.copy2(other_build / "app/courier.exe", game / other_courier)
    secret_file = work / "secret.txt"
    secret_file.write_bytes(NEW_SECRET + b"\r\n")
    journal = work / "journal.txt"
    env = {name: value for name, value in os.environ.items()
           if not name.startswith("COURIER_SIM_") and name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["WINEDEBUG"] = "-all"
    tool = game / "courier-configure.exe"
    failed = 0

    # courier.exe and courier-check.exe together, in one run, as the README tells.
    for program in ("courier.exe courier-check.exe", other_courier):
        result = run_wine([str(tool), "--overlay-page-address", NEW_ADDRESS,
                           f"--score-check-secret-file={windows_path(secret_file)}",
                           *(windows_path(game / name) for name in program.split())], env)
        problems = [] if result.returncode == 0 else [f"status {result.returncode}: "
                                                      f"{result.stderr!r}"]
        if NEW_SECRET in result.stdout + result.stderr:
            problems.append("the secret was printed")
        failed += report(f"courier-configure.exe sets {program}", problems)

    def check(score_text, secret):
        return hashlib.md5(score_text + secret).hexdigest().encode()

    printed = run_printing([str(game / "courier-check.exe"), "7"], env).stdout.strip()
    failed += report("courier-check.exe prints the new check value",
                     [] if printed == check(b"7", NEW_SECRET) else [f"printed {printed!r}"])

    init = ["SteamInternal_SteamAPI_Init null"]
    store = run_e2e.STORE
    cases = [
        Case("the new secret's check value is accepted",
             b"{exe} -score 7 BOARD " + check(b"7", NEW_SECRET),
             init + [STATS, 'FindLeaderboard "BOARD" -> 1', "SteamAPI_RegisterCallResult 1104 1",
                     "deliver LeaderboardFindResult_t 1 found=true leaderboard=1001 "
                     "ioFailure=false", STATS, "UploadLeaderboardScore 1001 1 7 null 0 -> 2",
                     "SteamAPI_RegisterCallResult 1106 2",
                     "deliver LeaderboardScoreUploaded_t 2 success=true ioFailure=false"] + store,
             notices=[SUBMITTED]),
        Case("the old secret's check value is refused",
             b"{exe} -score 7 BOARD " + check(b"7", old_secret), init + store, status=5,
             notices=[CHECK_ERROR]),
        Case("-showleaderboards opens the new address", b"{exe} -showleaderboards",
             init + [FRIENDS, f'ActivateGameOverlayToWebPage "{NEW_ADDRESS}"'] + store),
    ]
    relay = dict(env, WINEDEBUG="-all,+relay")
    for case in cases:
        failed += report(case.name, run_e2e.run_case(case, game / "courier.exe", launcher,
                                                     journal, relay, NEW_SECRET))

    # Notices off and another time limit: --show reports them, and the run shows nothing.
    quiet = configure(tool, game / "courier.exe", env, "--notices", "off",
                      "--result-timeout-seconds", "7", "--store-confirmation-seconds", "3",
                      "--extras-timeout-seconds", "0")
    failed += report("courier-configure.exe sets notices off, 7 s, 3 s and 0 s",
                     [] if quiet.returncode == 0 else [f"status {quiet.returncode}"])
    shown = configure(tool, game / "courier.exe", env, "--show")
    expected = (f"overlay page address: {NEW_ADDRESS}\nresult time limit: 7 s\nnotices: off\n"
                "store confirmation time limit: 3 s\n"
                "extras time limit: 0 s (no wait: what has come is used)\n"
                "score check secret: not the development default (not shown)\n")
    printed = shown.stdout.decode("ascii", "replace").replace("\r\n", "\n")
    problems = [] if shown.returncode == 0 and printed == expected else [f"printed {printed!r}"]
    if NEW_SECRET in shown.stdout + shown.stderr:
        problems.append("the secret was printed")
    failed += report("courier-configure.exe --show reports the settings", problems)
    refused = Case("refused", b"{exe} -score 7 BOARD " + check(b"7", old_secret), init + store,
                   status=5)
    failed += report("with notices off a refused score ends with 5 and no notice",
                     run_e2e.run_case(refused, game / "courier.exe", launcher, journal, relay,
                                      NEW_SECRET))

    # A read-only program is set and stays read-only (Wine shows the attribute as a mode without
    # write permission).
    read_only = game / "courier-read-only.exe"
    shutil.copy2(game / "courier.exe", read_only)
    read_only.chmod(0o555)
    result = configure(tool, read_only, env, "--result-timeout-seconds", "9")
    problems = [] if result.returncode == 0 else [f"status {result.returncode}: {result.stderr!r}"]
    if read_only.stat().st_mode & 0o222:
        problems.append(f"mode {read_only.stat().st_mode & 0o777:o}: no longer read-only")
    if b"result time limit: 9 s" not in configure(tool, read_only, env, "--show").stdout:
        problems.append("the setting was not written")
    read_only.chmod(0o755)
    failed += report("courier-configure.exe keeps a read-only program read-only", problems)

    # Refusals leave the file as it was.
    cut = game / "courier-cut.exe"
    cut.write_bytes((game / "courier.exe").read_bytes()[:100000])
    older = game / "courier-older.exe"
    older.write_bytes((game / "courier.exe").read_bytes().replace(b"courier:settings:block:4",
                                                                   b"courier:settings:block:3"))
    # A signed copy: a certificate table in its data directories, the signature's bytes after it.
    signed = game / "courier-signed.exe"
    image = bytearray((game / "courier.exe").read_bytes())
    optional = int.from_bytes(image[0x3C:0x40], "little") + 24
    directories = optional + (112 if image[optional:optional + 2] == b"\x0b\x02" else 96)
    image[directories + 32:directories + 40] = len(image).to_bytes(4, "little") + (8).to_bytes(4, "little")
    signed.write_bytes(bytes(image) + bytes(8))
    before = {path: path.read_bytes()
              for path in (game / "courier.exe", cut, older, signed, game / run_e2e.DLL,
                           secret_file)}
    refusals = [
        ("a bad address", game / "courier.exe", 2, "--overlay-page-address must be",
         ["--overlay-page-address", "ftp://example.com/"]),
        ("the platform's DLL", game / run_e2e.DLL, 1, "not a courier build",
         ["--overlay-page-address", NEW_ADDRESS]),
        ("a copy cut short", cut, 1, "cut short", ["--overlay-page-address", NEW_ADDRESS]),
        ("a time limit of 0", game / "courier.exe", 2, "--result-timeout-seconds must be",
         ["--result-timeout-seconds", "0"]),
        ("a notice mode of maybe", game / "courier.exe", 2, "--notices must be",
         ["--notices", "maybe"]),
        ("an extras time limit of 3601", game / "courier.exe", 2,
         "--extras-timeout-seconds must be", ["--extras-timeout-seconds", "3601"]),
        ("a courier of an older layout", older, 1, "settings block has layout 3",
         ["--notices", "off"]),
        ("--show on a courier of an older layout", older, 1, "settings block has layout 3",
         ["--show"]),
        ("a signed courier", signed, 1, "then sign it", ["--notices", "off"]),
        ("a folder", work, 1, ": a directory", ["--notices", "off"]),
        ("--output onto a file that is not a courier build", game / "courier.exe", 1,
         "secret.txt: exists and is not a courier build; not overwritten",
         ["--notices", "off", "--output", windows_path(secret_file)]),
        ("a folder as the secret file", game / "courier.exe", 2,
         "--score-check-secret-file: a directory", ["--score-check-secret-file", windows_path(work)]),
        ("the secret where its file goes", game / "courier.exe", 2,
         "--score-check-secret-file: no such file", ["--score-check-secret-file=MyGame#2024!"]),
    ]
    for name, program, status, says, options in refusals:
        result = configure(tool, program, env, *options)
        problems = []
        if result.returncode != status:
            problems.append(f"status {result.returncode}, expected {status}")
        if says.encode() not in result.stderr:
            problems.append(f"said {result.stderr!r}")
        if b"MyGame#2024!" in result.stdout + result.stderr:
            problems.append("the secret was printed")
        failed += report(f"courier-configure.exe refuses {name}", problems)
    changed = [path.name for path, data in before.items() if path.read_bytes() != data]
    failed += report("refused files are left unchanged", [f"changed: {changed}"] if changed else [])
    # --output may replace a courier of an older release with one of this release.
    result = configure(tool, game / "courier.exe", env, "--notices", "off", "--output",
                       windows_path(older))
    shown = configure(tool, older, env, "--show").stdout
    failed += report("--output replaces a courier of an older layout",
                     [] if result.returncode == 0 and b"notices: off" in shown
                     else [f"status {result.returncode}: {result.stderr!r}; --show {shown!r}"])

    checker = Path(__file__).with_name("check_pe.py")
    for program_arch, folder, program in ((arch, build, "courier.exe"),
                                          (other, other_build, other_courier)):
        result = subprocess.run([sys.executable, str(checker), program_arch, str(folder),
                                 str(game / program)], capture_output=True, text=True)
        failed += report(f"the configured {program_arch} courier.exe passes the PE checks",
                         [] if result.returncode == 0 else [result.stdout.strip()])
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
