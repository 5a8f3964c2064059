#!/usr/bin/python3
"""End-to-end runs of the 64-bit Windows build under wine64, with the simulated platform.

    run_e2e.py BUILD_DIR LAUNCH_EXE WORK_DIR

courier.exe starts from a folder with a space in its name, with the simulated platform's DLL
beside it, through LAUNCH_EXE (tests/windows/launch.c) so that each command line reaches it byte
for byte. Each case compares the whole journal, the exit status and the notices; notices are read
from Wine's relay trace of user32.MessageBoxA, which the caller enables in the prefix
(HKCU\\Software\\Wine\\Debug RelayInclude). WINEPREFIX, and a running wineserver, come from the
caller; without a display every message box returns at once.

Prints one line per case and exits with status 1 if any failed.
"""

import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

WINE = "/usr/lib/wine/wine64"
SYSTEM_MODAL = "00001000"
NOTICE_CALL = re.compile(rb'Call user32\.MessageBoxA\((\w+),\w+ "(.*?)",\w+ "(.*?)",(\w+)\)')

# Notices: (text, caption)
CHECK_ERROR = ("Check error", "Message")
SUBMITTED = ("Score submited to Steam!", "Message")
FIND_FAILED = ("Something got wrong... please try again later.", "Warning")
NO_LEADERBOARD = ("Something got wrong... no leaderboard found.", "Warning")
UPLOAD_FAILED = ("Something got wrong... Score could not be uploaded to Steam.", "Warning")


@dataclass
class Case:
    name: str
    command_line: bytes  # "{exe}" stands for the quoted Windows path of courier.exe
    journal: list
    status: int = 0
    notices: list = field(default_factory=list)
    env: dict = field(default_factory=dict)


def cache_value(build, name):
    for line in (build / "CMakeCache.txt").read_text().splitlines():
        if line.startswith(name + ":"):
            return line.split("=", 1)[1]
    sys.exit(f"{name} not found in {build}/CMakeCache.txt")


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def cases(secret, overlay):
    def check(score_text):
        return hashlib.md5(score_text + secret).hexdigest().encode()

    def tail(text):
        return b"{exe} " + text

    init = ["SteamAPI_Init"]
    store = ["SteamUserStats", "StoreStats"]
    find = ["SteamUserStats", 'FindLeaderboard "BOARD" -> 1', "SteamAPI_RegisterCallResult 1104 1"]
    found = ["deliver LeaderboardFindResult_t 1 found=true leaderboard=1001 ioFailure=false"]

    def upload(score, handle="1001"):
        return ["SteamUserStats", f"UploadLeaderboardScore {handle} 1 {score} null 0 -> 2",
                "SteamAPI_RegisterCallResult 1106 2"]

    uploaded = ["deliver LeaderboardScoreUploaded_t 2 success=true ioFailure=false"]
    seven = tail(b"-score 7 BOARD " + check(b"7"))

    return [
        # Which bytes of the command line make the tail.
        Case("quoted path with spaces, then the verb", tail(b"-achv ACH_WIN_ONE_GAME"),
             init + ["SteamUserStats", 'SetAchievement "ACH_WIN_ONE_GAME"'] + store),
        Case("name, a tab and two spaces, then the verb", b"courier.exe\t  -clear",
             init + ["SteamUserStats", "ResetAllStats true"] + store),
        Case("byte 0xE9 inside an unquoted name", b"jeu\xe9courier.exe -achv A",
             init + ["SteamUserStats", 'SetAchievement "A"'] + store),
        Case("name ending in byte 0xE9", b"courier\xe9 -achv A",
             init + ["SteamUserStats", 'SetAchievement "A"'] + store),
        Case("tail starting with byte 0xE9 is no blank", b"courier.exe \xe9verb",
             init + store),
        Case("byte 0xE9 before a verb keeps it unrecognised", b"courier.exe \xe9-achv A",
             init + store),
        Case("bytes 0x80-0xFF reach the platform unchanged", tail(b"-achv ACH_\xe9t\xe9\xff"),
             init + ["SteamUserStats", 'SetAchievement "ACH_\\xe9t\\xe9\\xff"'] + store),
        Case("quoted path with more bytes after the quote", b'"C:\\My Game\\courier.exe"x -achv A',
             init + ["SteamUserStats", 'SetAchievement "A"'] + store),
        Case("unclosed quote makes the whole line the name", b'"C:\\My Game\\courier.exe -achv A',
             init),
        Case("line starting with a blank has an empty name", b" -achv A",
             init + ["SteamUserStats", 'SetAchievement "A"'] + store),
        Case("empty tail", b"{exe}", init),
        Case("only blanks after the name", b"{exe} \t ", init),
        # The verbs.
        Case("-achv uses only its first word", tail(b"-achv NAME more words"),
             init + ["SteamUserStats", 'SetAchievement "NAME"'] + store),
        Case("-achv with two spaces gives an empty name", tail(b"-achv  NAME"),
             init + ["SteamUserStats", 'SetAchievement ""'] + store),
        Case("-stats reads the leading digits", tail(b"-stats NAME 12abc"),
             init + ["SteamUserStats", 'SetStat "NAME" 12'] + store),
        Case("-stats negative value", tail(b"-stats NAME -7"),
             init + ["SteamUserStats", 'SetStat "NAME" -7'] + store),
        Case("-stats with two trailing spaces", tail(b"-stats NAME  "),
             init + ["SteamUserStats", 'SetStat "NAME" 0'] + store),
        Case("-clear ignores further elements", tail(b"-clear now please"),
             init + ["SteamUserStats", "ResetAllStats true"] + store),
        Case("-indicate", tail(b"-indicate NAME 3 10"),
             init + ["SteamUserStats", 'IndicateAchievementProgress "NAME" 3 10'] + store),
        Case("-showleaderboards", tail(b"-showleaderboards"),
             init + ["SteamFriends", f'ActivateGameOverlayToWebPage "{overlay}"'] + store),
        Case("verb in capitals is unrecognised", tail(b"-ACHV NAME"), init + store),
        Case("verb with a tab joined is unrecognised", tail(b"-achv\tNAME"), init + store),
        # Too few elements, and the platform's failures.
        Case("-achv alone", tail(b"-achv"), init + ["SteamUserStats"], status=2),
        Case("-stats without a value", tail(b"-stats NAME"), init + ["SteamUserStats"], status=2),
        Case("-indicate without a maximum", tail(b"-indicate NAME 3"), init + ["SteamUserStats"],
             status=2),
        Case("-score without a check value", tail(b"-score 7 BOARD"), init, status=2),
        Case("initialisation fails", tail(b"-achv NAME"), init, env={"COURIER_SIM_INIT": "fail"}),
        Case("no interface", tail(b"-achv NAME"), init + ["SteamUserStats", "SteamUserStats"],
             status=1, env={"COURIER_SIM_INTERFACES": "missing"}),
        Case("no friends interface", tail(b"-showleaderboards"),
             init + ["SteamFriends", "SteamUserStats"], status=1,
             env={"COURIER_SIM_INTERFACES": "missing"}),
        # The score verb.
        Case("score accepted and uploaded", seven,
             init + find + found + upload(7) + uploaded + store, notices=[SUBMITTED]),
        Case("score text 007 with its own check", tail(b"-score 007 BOARD " + check(b"007")),
             init + find + found + upload(7) + uploaded + store, notices=[SUBMITTED]),
        Case("negative score, fifth element ignored",
             tail(b"-score -5 BOARD " + check(b"-5") + b" extra"),
             init + find + found + upload(-5) + uploaded + store, notices=[SUBMITTED]),
        Case("empty score text", tail(b"-score  BOARD " + check(b"")),
             init + find + found + upload(0) + uploaded + store, notices=[SUBMITTED]),
        Case("check of 7 refused for 007", tail(b"-score 007 BOARD " + check(b"7")),
             init + store, notices=[CHECK_ERROR]),
        Case("check in upper case refused", tail(b"-score 7 BOARD " + check(b"7").upper()),
             init + store, notices=[CHECK_ERROR]),
        Case("check one digit short refused", tail(b"-score 7 BOARD " + check(b"7")[:-1]),
             init + store, notices=[CHECK_ERROR]),
        Case("check of zeros refused", tail(b"-score 7 BOARD " + b"0" * 32),
             init + store, notices=[CHECK_ERROR]),
        Case("leaderboard not found", seven,
             init + find + [found[0].replace("found=true leaderboard=1001",
                                             "found=false leaderboard=0")] + store,
             notices=[FIND_FAILED], env={"COURIER_SIM_FIND": "notfound"}),
        Case("find with I/O failure", seven,
             init + find + [found[0].replace("ioFailure=false", "ioFailure=true")] + store,
             notices=[FIND_FAILED], env={"COURIER_SIM_FIND": "ioerror"}),
        Case("found with handle 0", seven,
             init + find + [found[0].replace("leaderboard=1001", "leaderboard=0")] + store,
             notices=[NO_LEADERBOARD], env={"COURIER_SIM_FIND": "nohandle"}),
        Case("find hands back no call", seven,
             init + ["SteamUserStats", 'FindLeaderboard "BOARD" -> 0'] + store,
             notices=[FIND_FAILED], env={"COURIER_SIM_FIND": "nocall"}),
        Case("upload refused", seven,
             init + find + found + upload(7)
             + [uploaded[0].replace("success=true", "success=false")] + store,
             notices=[UPLOAD_FAILED], env={"COURIER_SIM_UPLOAD": "fail"}),
        Case("upload with I/O failure", seven,
             init + find + found + upload(7)
             + [uploaded[0].replace("ioFailure=false", "ioFailure=true")] + store,
             notices=[UPLOAD_FAILED], env={"COURIER_SIM_UPLOAD": "ioerror"}),
        Case("upload hands back no call", seven,
             init + find + found
             + ["SteamUserStats", "UploadLeaderboardScore 1001 1 7 null 0 -> 0"] + store,
             notices=[UPLOAD_FAILED], env={"COURIER_SIM_UPLOAD": "nocall"}),
        Case("64-bit leaderboard handle, late results", seven,
             init + find
             + [found[0].replace("1001", "18446744073709551615")]
             + upload(7, "18446744073709551615") + uploaded + store,
             notices=[SUBMITTED],
             env={"COURIER_SIM_LEADERBOARD": "18446744073709551615", "COURIER_SIM_PUMPS": "1000"}),
        Case("score with no interface", seven, init + ["SteamUserStats", "SteamUserStats"],
             status=1, notices=[FIND_FAILED], env={"COURIER_SIM_INTERFACES": "missing"}),
    ]


def run_wine(arguments, env):
    """Runs a program under wine64 and collects its output in files, not pipes: Wine's services,
    started on first use, inherit the output and would keep a pipe open long after the run."""
    with tempfile.TemporaryFile() as stdout, tempfile.TemporaryFile() as stderr:
        process = subprocess.run([WINE] + arguments, env=env, stdout=stdout, stderr=stderr,
                                 timeout=120)
        stdout.seek(0)
        stderr.seek(0)
        return subprocess.CompletedProcess(process.args, process.returncode, stdout.read(),
                                           stderr.read())


def run_case(case, exe, launcher, journal, base_env, secret):
    """Returns a list of what went wrong."""
    exe_text = windows_path(exe).encode()
    command_line = case.command_line.replace(b"{exe}", b'"' + exe_text + b'"')
    if journal.exists():
        journal.unlink()
    env = dict(base_env, COURIER_SIM_JOURNAL=windows_path(journal), **case.env)
    result = run_wine([str(launcher), windows_path(exe), command_line.hex()], env)
    problems = []
    written = journal.read_bytes() if journal.exists() else b""
    expected = "".join(line + "\n" for line in case.journal).encode()
    if written != expected:
        problems.append("journal differs:\n  expected: " + repr(case.journal)
                        + "\n  written:  " + repr(written.decode("ascii", "replace").splitlines()))
    if result.returncode != case.status:
        problems.append(f"status {result.returncode}, expected {case.status}")
    # The owner window must be none (0) and the style MB_SYSTEMMODAL alone.
    shown = [(text.decode(), caption.decode(), int(owner, 16), style.decode())
             for owner, text, caption, style in NOTICE_CALL.findall(result.stderr)]
    expected_notices = [(text, caption, 0, SYSTEM_MODAL) for text, caption in case.notices]
    if shown != expected_notices:
        problems.append(f"notices {shown}, expected {expected_notices}")
    for name, data in (("journal", written), ("output", result.stdout + result.stderr)):
        if secret in data:
            problems.append(f"the score check secret appears in the {name}")
    return problems


def check_tool(tool, base_env, secret):
    """courier-check.exe prints the check value a game must send, and never the secret."""
    problems = []
    for score_text in (b"7", b"-5", b"007"):
        result = run_wine([str(tool), score_text], base_env)
        expected = hashlib.md5(score_text + secret).hexdigest().encode()
        if result.stdout.strip() != expected or result.returncode != 0:
            problems.append(f"courier-check.exe {score_text.decode()}: {result.stdout!r}, "
                            f"status {result.returncode}")
        if secret in result.stdout + result.stderr:
            problems.append("courier-check.exe printed the secret")
    return problems


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: run_e2e.py BUILD_DIR LAUNCH_EXE WORK_DIR")
    build, launcher, work = (Path(arg).resolve() for arg in sys.argv[1:])
    secret = cache_value(build, "COURIER_SCORE_CHECK_SECRET").encode()
    overlay = cache_value(build, "COURIER_OVERLAY_PAGE_ADDRESS")

    game = work / "My Game"
    game.mkdir(parents=True, exist_ok=True)
    for built in ("app/courier.exe", "platform/steam_api64.dll", "score/courier-check.exe"):
        shutil.copy2(build / built, game)
    journal = work / "journal.txt"

    base_env = {name: value for name, value in os.environ.items()
                if not name.startswith("COURIER_SIM_")
                and name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    base_env["WINEDEBUG"] = "-all,+relay"

    failed = 0
    for case in cases(secret, overlay):
        problems = run_case(case, game / "courier.exe", launcher, journal, base_env, secret)
        print(("FAIL " if problems else "ok   ") + case.name)
        for problem in problems:
            print("     " + problem)
        failed += bool(problems)
    base_env["WINEDEBUG"] = "-all"
    problems = check_tool(game / "courier-check.exe", base_env, secret)
    print(("FAIL " if problems else "ok   ") + "courier-check.exe agrees with MD5")
    for problem in problems:
        print("     " + problem)
    failed += bool(problems)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
