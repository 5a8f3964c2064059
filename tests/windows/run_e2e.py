#!/usr/bin/python3
"""End-to-end runs of a Windows build under Wine, with the simulated platform.

    run_e2e.py [--arch x64|x86] BUILD OTHER_BUILD LAUNCH_EXE WORK_DIR

BUILD is the build of the architecture under test (x64 by default: the 64-bit build under wine64;
x86: the 32-bit build under 32-bit Wine, which runs in the emulated PC of scripts/emulated-pc/),
OTHER_BUILD the build of the other architecture, whose DLL stands in for a library of the wrong
architecture. LAUNCH_EXE is tests/windows/launch.c built for the architecture under test.

courier.exe and courier-doctor.exe start from game folders with a space in their names. Every case
(but those of -statf, -read and -batch, which run in "My Game" only) runs beside both families of
the simulated client library: "My Game" holds the app/ folder's files
(the releases initialised by SteamInternal_SteamAPI_Init), "Old Game" the classic/ folder's
(SteamAPI_Init). "Quiet Game" holds "My Game"'s files with courier.exe set to notices off by
courier-configure.exe: every case of "My Game" runs there too, with the same journal and status
and no notice at all. Five more folders hold no usable library: none at all, the incomplete/
folder's DLL, the noinit/ folder's (neither initialiser), and the other architecture's DLL under
this one's name or under its own; there courier must end with status 3 having journaled and shown
nothing, and courier-doctor.exe must name a library of the other architecture as such. "Игра"
holds "My Game"'s files under a name the ANSI code page cannot spell, for courier-doctor.exe's own
paths.

courier.exe starts through LAUNCH_EXE (tests/windows/launch.c) so that each command line reaches it
byte for byte. Each case compares the whole journal, the exit status and the notices (and, for the
verbs that read back or carry out a file, the files they read and write in folders whose names
hold a space, standard output and the lines on standard error, all byte for byte); notices are
read from Wine's relay trace of user32.MessageBoxA, which the caller enables in the prefix
(HKCU\\Software\\Wine\\Debug RelayInclude). courier-doctor.exe's cases compare its status and the
lines it must print; given a courier command, it asks about the names there, and its journal
must hold no call that changes the player's data. WINEPREFIX, and a running wineserver, come from
the caller; without a display every message box returns at once.

Prints one line per case and exits with status 1 if any failed.
"""

import dataclasses
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "real"))
import client_cases  # noqa: E402  (tests/real: the icon files read back as on Linux)

# Each architecture: the Wine loader that runs its programs, the platform library's name.
ARCHES = {
    "x64": ("/usr/lib/wine/wine64", "steam_api64.dll"),
    "x86": ("/usr/lib/wine/wine", "steam_api.dll"),
}
WINE, DLL = ARCHES["x64"]
WINE_TIME_LIMIT = 120  # seconds a program may run under Wine before the case fails
SYSTEM_MODAL = "00001000"
LAUNCH_FAILED = 123  # tests/windows/launch.c: CreateProcessA failed, the program never ran
# tests/windows/launch.c: the child's whole exit code, its last line on stderr.
LAUNCHED_EXIT_CODE = re.compile(rb"^launch: exit code (\d+)\r?$", re.MULTILINE)
RELAY_LINE = re.compile(r"^[0-9a-f]{4}:(Call |Ret  |Starting thread|trace:)")
NOTICE_CALL = re.compile(rb'Call user32\.MessageBoxA\((\w+),\w+ "(.*?)",\w+ "(.*?)",(\w+)\)')

# Notices: (text, caption)
CHECK_ERROR = ("Check error", "Message")
SUBMITTED = ("Score submited to Steam!", "Message")
FIND_FAILED = ("Something got wrong... please try again later.", "Warning")
NO_LEADERBOARD = ("Something got wrong... no leaderboard found.", "Warning")
UPLOAD_FAILED = ("Something got wrong... Score could not be uploaded to Steam.", "Warning")

# The accessors' journal lines: user 3, pipe 5, the version courier asks for.
STATS = 'GetISteamUserStats 3 5 "STEAMUSERSTATS_INTERFACE_VERSION011"'
FRIENDS = 'GetISteamFriends 3 5 "SteamFriends015"'
# A store the platform takes, then its answer, which courier waits for.
UTILS = 'GetISteamUtils 5 "SteamUtils008"'
STORE = [STATS, "StoreStats", "SteamAPI_RegisterCallback 1102", "deliver UserStatsStored_t result=1",
         "SteamAPI_UnregisterCallback 1102"]


@dataclass
class Family:
    folder: str  # the build's folder holding this family's simulated DLL
    initialiser: str
    init_line: str  # the initialiser's journal line
    init_failed: str  # courier-doctor.exe's line when initialisation is made to fail


FAMILIES = {
    "My Game": Family("app", "SteamInternal_SteamAPI_Init", "SteamInternal_SteamAPI_Init null",
                      "initialisation: failed: The simulated platform was told to fail "
                      "(COURIER_SIM_INIT=fail)."),
    "Old Game": Family("classic", "SteamAPI_Init", "SteamAPI_Init", "initialisation: failed"),
}

# Folders whose courier.exe is set to notices off, and the folder each copies.
QUIET = {"Quiet Game": "My Game"}

# The package and the system of each architecture's courier.exe, as courier-doctor.exe names them.
PACKAGES = {"x64": ("win64", "64-bit Windows"), "x86": ("win32", "32-bit Windows")}


def unusable(arch):
    """Folders with no usable library: what courier-doctor.exe says of the library there. In
    "Other Arch" the other architecture's library has this one's name; in "Other Name" it has
    its own."""
    package, system = PACKAGES[arch]
    other_package, other_system = PACKAGES[other_arch(arch)]
    return {
        "No Library": "not loaded:",
        "Half Library": "SteamClient not exported (needed)",
        "Cut Library": "not loaded: cut short: a section's bytes",
        "No Initialiser": "SteamAPI_Init not exported (needed)",
        "Other Arch": f"not loaded: it is a {other_system} library; this courier is the {package} "
                      f"package's: take the {other_package} package, or ship the {system} {DLL}",
        "Other Name": f"beside it: {ARCHES[other_arch(arch)][1]}, a {other_system} library, which "
                      f"the {other_package} package's courier loads",
    }


@dataclass
class Case:
    name: str
    command_line: bytes  # "{exe}" stands for the quoted Windows path of courier.exe
    journal: list  # empty: no journal may be written at all
    status: int = 0
    notices: list = field(default_factory=list)
    env: dict = field(default_factory=dict)
    # Files written under the work folder before the run: path there -> bytes.
    files: dict = field(default_factory=dict)
    # A file under the work folder that the run must leave holding exactly these bytes (None: it
    # must not exist); removed before the run.
    answer: tuple = None
    stdout: bytes = None  # when given, all that courier may write on standard output
    stderr: list = field(default_factory=list)  # each must be a whole line on standard error
    # False: run in "My Game" only. The verbs that read a file or a value, or read back, show no
    # notice and take nothing from the family's initialiser, so the other folders add no proof
    # (and each run costs seconds in the emulated PC).
    every_family: bool = True
    # The command line is UTF-8 and reaches courier as a wide one (CreateProcessW), as from a game
    # that names a folder the ANSI code page cannot spell; Wine reads the Unix names as UTF-8.
    wide: bool = False
    # courier's standard output is a pipe whose reading end is already closed.
    closed_output: bool = False
    # -icons: a folder under the work folder, made empty before the run, that must hold exactly
    # these PNG files afterwards: name -> (the achievement's place, unlocked, width, height) of the
    # simulated platform's icon (tests/real/client_cases.py reads them back).
    icons: tuple = None
    # Files under the work folder as the run must leave them: path there -> bytes, or None for a
    # file that must not be there.
    left: dict = field(default_factory=dict)


@dataclass
class DoctorCase:
    name: str
    status: int
    lines: list  # each must begin a line of its output, runs of blanks read as one space
    env: dict = field(default_factory=dict)
    args: list = field(default_factory=list)  # "{work}" stands for the work folder's Windows path
    whole: list = field(default_factory=list)  # each must be a whole line of its output
    files: dict = field(default_factory=dict)  # as Case's


# The journal events of calls that only read: courier-doctor makes no other.
READING = {"SteamInternal_SteamAPI_Init", "SteamAPI_Init", "GetISteamUserStats",
           "GetISteamFriends", "GetISteamUser", "GetAchievement", "GetStat", "FindLeaderboard",
           "SteamAPI_RegisterCallResult", "deliver"}
# What the library writes when it fills its whole failure-text buffer: at most 1023 letters fit
# before the zero, and nothing beyond the buffer may follow.
LONG_FAILURE = "initialisation: failed: " + "".join(chr(65 + i % 26) for i in range(1023))


def use_arch(arch):
    """Later runs use arch's Wine loader, and game folders name arch's platform library."""
    global WINE, DLL
    WINE, DLL = ARCHES[arch]


def arch_option(argv):
    """Takes a leading "--arch x64|x86" off argv (x64 when absent), applies it, returns it."""
    arch = "x64"
    if len(argv) > 2 and argv[1] == "--arch" and argv[2] in ARCHES:
        arch = argv[2]
        del argv[1:3]
    use_arch(arch)
    return arch


def other_arch(arch):
    return "x86" if arch == "x64" else "x64"


def cache_value(build, name):
    for line in (build / "CMakeCache.txt").read_text().splitlines():
        if line.startswith(name + ":"):
            return line.split("=", 1)[1]
    sys.exit(f"{name} not found in {build}/CMakeCache.txt")


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def game_folders(build, other_build, other_dll):
    """Each game folder's files: name in the folder -> built file (or the bytes to write)."""
    programs = {name: build / "app" / name for name in ("courier.exe", "courier-doctor.exe")}
    folders = {game: {name: build / family.folder / name for name in (*programs, DLL)}
               for game, family in FAMILIES.items()}
    folders["My Game"]["courier-check.exe"] = build / "score" / "courier-check.exe"
    for quiet, game in QUIET.items():
        folders[quiet] = dict(folders[game])
    folders[CYRILLIC_GAME] = dict(folders["My Game"])
    folders["No Library"] = programs
    folders["Half Library"] = {name: build / "incomplete" / name for name in (*programs, DLL)}
    # A broken download: the library's first half only, which never reaches the system's loader.
    whole = (build / "app" / DLL).read_bytes()
    folders["Cut Library"] = dict(programs, **{DLL: whole[:len(whole) // 2]})
    folders["No Initialiser"] = {name: build / "noinit" / name for name in (*programs, DLL)}
    folders["Other Arch"] = dict(programs, **{DLL: other_build / "app" / other_dll})
    folders["Other Name"] = dict(programs, **{other_dll: other_build / "app" / other_dll})
    return folders


def tail(text):
    return b"{exe} " + text


# The files of -read and -batch sit in folders whose names hold a space, so their paths are
# written quoted; "{work}" stands for the work folder's Windows path.
ANSWER = "Read Back/answer.txt"
LEVEL_END = "Batch Files/level end.txt"
# A folder whose name the ANSI code page of the runs (1252) cannot spell, and the locale in which
# Wine reads the Unix names of files as UTF-8.
CYRILLIC = "Игрок"
CYRILLIC_GAME = "Игра"  # a game folder: courier-doctor.exe runs there
UTF8 = {"LANG": "C.UTF-8"}


def quoted(path):
    return b'"{work}\\' + path.replace("/", "\\").encode() + b'"'


# CR LF line ends, a comment, an empty line, every operation a batch carries out, the float
# statistic set to values whose reading and writing differ between C libraries (rounding, the
# exponent's digits, -0, the smallest subnormal, the largest float), and a last line with no end.
LEVEL_END_TEXT = b"\r\n".join([
    b"# the end of a level", b"-achv ACH_WON", b"", b"-stats Games 13", b"-statf Ratio 0.1",
    b"-statf Ratio -1e-3", b"-statf Ratio 1e10", b"-statf Ratio 16777217", b"-statf Ratio -0",
    b"-statf Ratio 1e-45", b"-statf Ratio 3.4028235e38", b"-indicate ACH_LOCKED 3 10",
    b"-clear", b"-achv ACH_WON"])
LEVEL_END_JOURNAL = [
    'SetAchievement "ACH_WON"', 'SetStat "Games" 13', 'SetStat "Ratio" float 0.1',
    'SetStat "Ratio" float -0.001', 'SetStat "Ratio" float 1e+10',
    'SetStat "Ratio" float 16777216', 'SetStat "Ratio" float -0', 'SetStat "Ratio" float 1e-45',
    'SetStat "Ratio" float 3.4028235e+38', 'IndicateAchievementProgress "ACH_LOCKED" 3 10',
    "ResetAllStats true", 'SetAchievement "ACH_WON"']


def file_cases(init):
    """The verbs that set a float statistic, read back and carry out a file of operations."""
    store = STORE
    game = {"COURIER_SIM_ACHIEVEMENTS": "ACH_WON=unlocked,ACH_LOCKED=locked",
            "COURIER_SIM_STATS": "Games=12,Ratio=float:1523.5,Big=float:1e10,Tiny=float:1e-45"}
    received = [STATS, "SteamAPI_RegisterCallback 1101", "RequestCurrentStats",
                "deliver UserStatsReceived_t result=1", "SteamAPI_UnregisterCallback 1101"]

    def asked(name, kinds=("", " float")):
        return [f'GetAchievement "{name}"'] + [f'GetStat "{name}"{kind}' for kind in kinds]

    def batch(name, text):
        return {f"Batch Files/{name}": text}

    # -icons ACH_WON with its icon fetched later: the icon binding, the fetch, the image read.
    icon_journal = [UTILS, "SteamAPI_RegisterCallback 1109", 'GetAchievement "ACH_WON"',
                    'GetAchievementIcon "ACH_WON" -> 0',
                    'deliver UserAchievementIconFetched_t "ACH_WON" achieved=1 icon=2',
                    "SteamAPI_UnregisterCallback 1109", "GetImageSize 2 -> 64 64",
                    "GetImageRGBA 2 16384 -> true"]

    def described(name):  # -achievements' reads of one achievement, its share among them
        return ([f'GetAchievementAndUnlockTime "{name}"']
                + [f'GetAchievementDisplayAttribute "{name}" "{key}"'
                   for key in ("name", "desc", "hidden")]
                + [f'GetAchievementAchievedPercent "{name}"'])

    return [
        Case("-statf rounds to the nearest float and stores", tail(b"-statf Ratio 0.1"),
             init + [STATS, 'SetStat "Ratio" float 0.1'] + store, env=game),
        Case("-statf on an integer statistic refused", tail(b"-statf Games 3"),
             init + [STATS, 'SetStat "Games" float 3 -> false'] + store, status=13, env=game),
        Case("-statf NaN is no finite number", tail(b"-statf Ratio NaN"), init + [STATS],
             status=15, env=game),
        Case("-statf with a decimal comma is no number", tail(b"-statf Ratio 1,5"),
             init + [STATS], status=15, env=game),
        Case("-statf beyond float's range", tail(b"-statf Ratio 1e39"), init + [STATS],
             status=15, env=game),
        Case("-statf just above two floats' midpoint rounds once, up",
             tail(b"-statf Ratio 16777217.000000001"),
             init + [STATS, 'SetStat "Ratio" float 16777218'] + store, env=game),
        Case("-read to a quoted path: each name's lines, exact floats, bytes as passed",
             tail(b"-read " + quoted(ANSWER) + b" ACH_WON ACH_LOCKED Games Ratio Big Tiny X\xe9"),
             init + received + asked("ACH_WON") + asked("ACH_LOCKED") + asked("Games", [""])
             + asked("Ratio") + asked("Big") + asked("Tiny") + asked("X\\xe9"),
             env=game, answer=(ANSWER, b"achievement ACH_WON unlocked\nachievement ACH_LOCKED "
                               b"locked\nint Games 12\nfloat Ratio 1523.5\nfloat Big 1e+10\n"
                               b"float Tiny 1e-45\nunknown X\xe9\n")),
        Case("-read - with no names: every achievement on standard output, no statistics yet",
             tail(b"-read -"),
             init + [received[0], received[1], received[2],
                     "deliver UserStatsReceived_t result=2", received[4], "GetNumAchievements",
                     "GetAchievementName 0", 'GetAchievement "ACH_WON"', "GetAchievementName 1",
                     'GetAchievement "ACH_LOCKED"'],
             env=dict(game, COURIER_SIM_REQUEST="nostats"),
             stdout=b"achievement ACH_WON unlocked\nachievement ACH_LOCKED locked\n"),
        Case("-read with the request refused writes nothing",
             tail(b"-read " + quoted(ANSWER) + b" X"),
             init + received[:2] + ["RequestCurrentStats -> false", received[4]], status=16,
             env=dict(game, COURIER_SIM_REQUEST="refused"), answer=(ANSWER, None)),
        Case("-read with an unterminated quote", tail(b'-read "{work}\\Read Back\\x.txt X'), init,
             status=17, env=game),
        Case("-readuser: another player's achievements with their times, then each form of "
             "GetUserStat", tail(b"-readuser " + quoted(ANSWER) + b" 76561197960265740 ACH_WON "
                                 b"Games Ratio"),
             init + received + ["RequestUserStats 76561197960265740 -> 1",
                                "SteamAPI_RegisterCallResult 1101 1",
                                "deliver UserStatsReceived_t 1 result=1 user=76561197960265740 "
                                "ioFailure=false"]
             + [f'{call} 76561197960265740 "{name}"{kind}' for name, kinds in
                (("ACH_WON", ("", " float")), ("Games", ("",)), ("Ratio", ("", " float")))
                for call, kind in [("GetUserAchievementAndUnlockTime", "")]
                + [("GetUserStat", kind) for kind in kinds]],
             env=game, answer=(ANSWER, b"achievement ACH_WON locked 0\nint Games 12\n"
                               b"float Ratio 1523.5\n")),
        Case("-readuser with the other player's statistics failed writes nothing",
             tail(b"-readuser " + quoted(ANSWER) + b" 76561197960265740 Games"),
             init + received + ["RequestUserStats 76561197960265740 -> 1",
                                "SteamAPI_RegisterCallResult 1101 1",
                                "deliver UserStatsReceived_t 1 result=2 user=76561197960265740 "
                                "ioFailure=false"], status=33,
             env=dict(game, COURIER_SIM_USER_STATS="fail"), answer=(ANSWER, None)),
        Case("-achievements to a quoted path: each name's lines, escaped texts, shares",
             tail(b"-achievements " + quoted(ANSWER) + b" ACH_WON X ACH_LOCKED"),
             init + received + ["RequestGlobalAchievementPercentages -> 1",
                                "SteamAPI_RegisterCallResult 1110 1",
                                "deliver GlobalAchievementPercentagesReady_t 1 result=1 "
                                "ioFailure=false"]
             + described("ACH_WON") + ['GetAchievementAndUnlockTime "X"'] + described("ACH_LOCKED"),
             env=dict(game, COURIER_SIM_TITLES="ACH_WON=Won \\x09\\\\ \\xc3\\xa9",
                      COURIER_SIM_DESCRIPTIONS="ACH_LOCKED=Not yet", COURIER_SIM_HIDDEN="ACH_LOCKED",
                      COURIER_SIM_UNLOCK_TIMES="ACH_WON=1700000000",
                      COURIER_SIM_PERCENTAGES="ACH_WON=0.1,ACH_LOCKED=12.5"),
             answer=(ANSWER, b"achievement ACH_WON unlocked 1700000000 visible 0.1\n"
                             b"title ACH_WON Won \\x09\\\\ \xc3\xa9\ndescription ACH_WON \n"
                             b"unknown X\nachievement ACH_LOCKED locked 0 hidden 12.5\n"
                             b"title ACH_LOCKED \ndescription ACH_LOCKED Not yet\n")),
        Case("-icons into a folder named in Cyrillic, quoted: PNG files read back to each pixel",
             tail(b"-icons " + quoted(ANSWER) + b" " + quoted(CYRILLIC + "/my icons")
                  + b" ACH_WON X ACH_LOCKED"),
             init + received + [UTILS, "SteamAPI_RegisterCallback 1109", 'GetAchievement "ACH_WON"',
                                'GetAchievementIcon "ACH_WON" -> 0', 'GetAchievement "X"',
                                'GetAchievement "ACH_LOCKED"', 'GetAchievementIcon "ACH_LOCKED" -> 0',
                                'deliver UserAchievementIconFetched_t "ACH_WON" achieved=1 icon=2',
                                'deliver UserAchievementIconFetched_t "ACH_LOCKED" achieved=0 icon=3',
                                "SteamAPI_UnregisterCallback 1109", "GetImageSize 2 -> 64 64",
                                "GetImageRGBA 2 16384 -> true", "GetImageSize 3 -> 3 2",
                                "GetImageRGBA 3 24 -> true"],
             env=dict(game, **UTF8, COURIER_SIM_ICONS="ACH_WON:64x64,ACH_LOCKED:3x2",
                      COURIER_SIM_ICON_FETCH="later"),
             answer=(ANSWER, b"icon ACH_WON ACH_WON.png\nunknown X\nicon ACH_LOCKED ACH_LOCKED.png\n"),
             icons=(CYRILLIC + "/my icons", {"ACH_WON.png": (0, True, 64, 64),
                                             "ACH_LOCKED.png": (1, False, 3, 2)}), wide=True),
        # The avatar loaded later: both bindings, the load, the image read through the handle it
        # brought (AvatarImageLoaded_t's id read from the record as the library packs it).
        Case("-avatars into a folder named in Cyrillic, quoted: the avatar loaded, then saved",
             tail(b"-avatars " + quoted(ANSWER) + b" " + quoted(CYRILLIC + "/my avatars")
                  + b" large 76561197960265740"),
             init + [FRIENDS, UTILS, "SteamAPI_RegisterCallback 304",
                     "SteamAPI_RegisterCallback 334",
                     "RequestUserInformation 76561197960265740 false -> false",
                     "GetLargeFriendAvatar 76561197960265740 -> -1",
                     "deliver AvatarImageLoaded_t 76561197960265740 image=1073741826 184x184",
                     "GetLargeFriendAvatar 76561197960265740 -> 1073741826",
                     "SteamAPI_UnregisterCallback 334", "SteamAPI_UnregisterCallback 304",
                     "GetImageSize 1073741826 -> 184 184", "GetImageRGBA 1073741826 135424 -> true"],
             env=dict(UTF8, COURIER_SIM_AVATARS="76561197960265740", COURIER_SIM_AVATAR_LOAD="later",
                      COURIER_SIM_NAMES="76561197960265740=Ann"),
             files={CYRILLIC + "/my avatars/kept": b""},
             answer=(ANSWER, b"avatar 76561197960265740 76561197960265740-large.png\n"), wide=True,
             every_family=False),
        Case("-icons: the part files of ended runs removed, other files of that form kept",
             tail(b"-icons " + quoted(ANSWER) + b" " + quoted("Part Icons") + b" ACH_WON"),
             init + received + icon_journal,
             env=dict(game, COURIER_SIM_ICONS="ACH_WON:64x64", COURIER_SIM_ICON_FETCH="later"),
             files={"Part Icons/.ACH_WON.png.4194999-0.part": b"left by a killed run",
                    "Part Icons/.ACH_WON.png.part": b"kept", "Part Icons/.ACH_WON.png.x-0.part": b"kept"},
             answer=(ANSWER, b"icon ACH_WON ACH_WON.png\n"),
             left={"Part Icons/.ACH_WON.png.4194999-0.part": None,
                   "Part Icons/.ACH_WON.png.part": b"kept",
                   "Part Icons/.ACH_WON.png.x-0.part": b"kept"}),
        Case("-icons: OUT naming an icon of the run, in other capitals, is refused, nothing written",
             tail(b"-icons " + quoted("Other Icons/ach_won.png") + b" " + quoted("Other Icons")
                  + b" ACH_WON"),
             init + received + icon_journal[:6], status=17,
             env=dict(game, COURIER_SIM_ICONS="ACH_WON:64x64", COURIER_SIM_ICON_FETCH="later"),
             files={"Other Icons/other.txt": b""}, answer=("Other Icons/ach_won.png", None),
             left={"Other Icons/ACH_WON.png": None}),
        # The totals' overloads as MSVC lays them out: int64 and double forms each at the other's
        # place would answer every name as the other kind.
        Case("-globalstats: each total in its own form, the history in bytes of its form",
             tail(b"-globalstats " + quoted(ANSWER) + b" 2 Games Ratio X"),
             init + received + ["RequestGlobalStats 2 -> 1", "SteamAPI_RegisterCallResult 1112 1",
                                "deliver GlobalStatsReceived_t 1 result=1 ioFailure=false",
                                'GetGlobalStat "Games"', 'GetGlobalStatHistory "Games" 16',
                                'GetGlobalStat "Ratio"', 'GetGlobalStat "Ratio" double',
                                'GetGlobalStatHistory "Ratio" double 16', 'GetGlobalStat "X"',
                                'GetGlobalStat "X" double'],
             env=dict(game, COURIER_SIM_GAME="{work}\\Totals\\game.txt"),
             files={"Totals/game.txt": b"stat Games int global=9007199254740993 history=41,-57,60\n"
                                       b"stat Ratio float global=0.1 history=1e+300\n"},
             answer=(ANSWER, b"int Games 9007199254740993\nhistory Games 2 41 -57\n"
                             b"float Ratio 0.1\nhistory Ratio 1 1e+300\nunknown X\n")),
        Case("-read with OUT courier.exe itself is refused before anything is asked",
             tail(b"-read {exe} ACH_WON"), init, status=17, env=game),
        Case("-read with OUT the platform's library beside courier is refused likewise",
             tail(b'-read "{game}\\' + DLL.encode() + b'" ACH_WON'), init, status=17, env=game),
        Case("-batch: CR LF, a comment, every operation in order, one store",
             tail(b"-batch " + quoted(LEVEL_END) + b" ignored"),
             init + [STATS] + LEVEL_END_JOURNAL + store, env=game,
             files={LEVEL_END: LEVEL_END_TEXT}),
        Case("-batch: a refused line does not stop the rest",
             tail(b"-batch " + quoted("Batch Files/refused.txt")),
             init + [STATS, 'SetAchievement "ACH_NOPE" -> false', 'SetStat "Games" 2',
                     'SetStat "Nope" 1 -> false'] + store, status=13, env=game,
             files=batch("refused.txt", b"-achv ACH_NOPE\n-stats Games 2\n-stats Nope 1\n"),
             stderr=[b'courier: {work}\\Batch Files\\refused.txt line 1: the platform refused '
                     b'SetAchievement "ACH_NOPE"']),
        Case("-batch: a line that is no operation, nothing done",
             tail(b"-batch " + quoted("Batch Files/score.txt")), init, status=19, env=game,
             files=batch("score.txt", b"-achv ACH_WON\n-score 7 BOARD x\n"),
             stderr=[b'courier: {work}\\Batch Files\\score.txt line 2: "-score" is no operation '
                     b"a batch carries out"]),
        Case("-batch: a float line beyond float's range, nothing done",
             tail(b"-batch " + quoted("Batch Files/huge.txt")), init, status=15, env=game,
             files=batch("huge.txt", b"-achv ACH_WON\n-statf Ratio 1e39\n")),
        Case("-batch: Notepad's UTF-8 with BOM, the mark skipped",
             tail(b"-batch " + quoted("Batch Files/utf8.txt")),
             init + [STATS, 'SetAchievement "ACH_WON"'] + store, env=game,
             files=batch("utf8.txt", b"\xef\xbb\xbf# a comment\r\n-achv ACH_WON\r\n")),
        Case("-batch: Notepad's Unicode (UTF-16), named and not read",
             tail(b"-batch " + quoted("Batch Files/utf16.txt")), init, status=18, env=game,
             files=batch("utf16.txt", "-achv ACH_WON\r\n".encode("utf-16")),
             stderr=[b"courier: {work}\\Batch Files\\utf16.txt: UTF-16 text (it starts with the "
                     b"byte-order mark FF FE), which courier does not read: save the file as UTF-8"]),
        Case("-batch: a missing file", tail(b"-batch " + quoted("Batch Files/missing.txt")), init,
             status=18, env=game),
        Case("-batch: a folder is no batch file", tail(b"-batch " + quoted("Batch Folder")), init,
             status=18, env=game, files={"Batch Folder/inside.txt": b"-achv ACH_WON\n"},
             stderr=[b"courier: {work}\\Batch Folder: a folder, not a regular file"]),
        Case("-batch: a device is no batch file", tail(b"-batch NUL"), init, status=18, env=game,
             stderr=[b"courier: NUL: a device, not a regular file"]),
        Case("-read - onto a pipe the game has already closed", tail(b"-read - ACH_WON"),
             init + received + asked("ACH_WON"), status=17, env=game, closed_output=True),
        # Paths in a folder the ANSI code page (1252) cannot spell; the names stay its bytes.
        Case("-read into a folder named in Cyrillic, quoted; a name stays its ANSI bytes",
             tail(b"-read " + quoted(CYRILLIC + "/answer one.txt") + " ACH_WON Xé".encode()),
             init + received + asked("ACH_WON") + asked("X\\xe9"), env=dict(game, **UTF8),
             answer=(CYRILLIC + "/answer one.txt", b"achievement ACH_WON unlocked\nunknown X\xe9\n"),
             wide=True),
        Case("-read into a folder named in Cyrillic, unquoted",
             tail(("-read {work}\\" + CYRILLIC + "\\answer.txt Games").encode()),
             init + received + asked("Games", [""]), env=dict(game, **UTF8),
             answer=(CYRILLIC + "/answer.txt", b"int Games 12\n"), wide=True),
        Case("-players to a quoted path: the count's record as the platform lays it out",
             tail(b"-players " + quoted(ANSWER)),
             init + [STATS, "GetNumberOfCurrentPlayers -> 1", "SteamAPI_RegisterCallResult 1107 1",
                     "deliver NumberOfCurrentPlayers_t 1 success=true players=2147483647 "
                     "ioFailure=false"],
             env={"COURIER_SIM_PLAYERS_ONLINE": "2147483647"},
             answer=(ANSWER, b"players 2147483647\n")),
        Case("-entries users: the ids handed over as an array of 8-byte ids",
             tail(b"-entries - B find users 18446744073709551615 0076561197960265731"),
             init + [STATS, 'FindLeaderboard "B" -> 1', "SteamAPI_RegisterCallResult 1104 1",
                     "deliver LeaderboardFindResult_t 1 found=true leaderboard=1001 ioFailure=false",
                     "DownloadLeaderboardEntriesForUsers 1001 2 18446744073709551615 "
                     "76561197960265731 -> 2", "SteamAPI_RegisterCallResult 1105 2",
                     "deliver LeaderboardScoresDownloaded_t 2 entries=1 ioFailure=false",
                     "GetLeaderboardEntryCount 1001", "GetLeaderboardSortMethod 1001",
                     "GetLeaderboardDisplayType 1001", "GetDownloadedLeaderboardEntry 5001 0 64",
                     'GetISteamUser 3 5 "SteamUser019"', FRIENDS, "GetSteamID",
                     "SteamAPI_RegisterCallback 304",
                     "RequestUserInformation 76561197960265731 true -> false",
                     "SteamAPI_UnregisterCallback 304", "GetFriendPersonaName 76561197960265731"],
             env={"COURIER_SIM_ENTRIES": "76561197960265731:2:1500:7",
                  "COURIER_SIM_NAMES": "76561197960265731=Me"},
             stdout=b"board 1 descending numeric\nentry 2 1500 76561197960265731 me 1 7 name Me\n"),
        Case("-batch from a folder named in Cyrillic",
             tail(b"-batch " + quoted(CYRILLIC + "/level end.txt")),
             init + [STATS, 'SetAchievement "ACH_WON"', 'SetStat "Games" 2'] + store,
             env=dict(game, **UTF8), files={CYRILLIC + "/level end.txt": b"-achv ACH_WON\n-stats Games 2\n"},
             wide=True),
    ]


def cases(secret, overlay, init_line):
    def check(score_text):
        return hashlib.md5(score_text + secret).hexdigest().encode()

    init = [init_line]
    store = STORE
    find = [STATS, 'FindLeaderboard "BOARD" -> 1', "SteamAPI_RegisterCallResult 1104 1"]
    found = ["deliver LeaderboardFindResult_t 1 found=true leaderboard=1001 ioFailure=false"]

    def upload(score, handle="1001"):
        return [STATS, f"UploadLeaderboardScore {handle} 1 {score} null 0 -> 2",
                "SteamAPI_RegisterCallResult 1106 2"]

    uploaded = ["deliver LeaderboardScoreUploaded_t 2 success=true ioFailure=false"]
    overlay_shown = [FRIENDS, f'ActivateGameOverlayToWebPage "{overlay}"']
    seven = tail(b"-score 7 BOARD " + check(b"7"))
    known = {"COURIER_SIM_ACHIEVEMENTS": "ACH_WON=locked",
             "COURIER_SIM_STATS": "Games=1,Ratio=float"}

    return [
        # Which bytes of the command line make the tail.
        Case("quoted path with spaces, then the verb", tail(b"-achv ACH_WIN_ONE_GAME"),
             init + [STATS, 'SetAchievement "ACH_WIN_ONE_GAME"'] + store),
        Case("name, a tab and two spaces, then the verb", b"courier.exe\t  -clear",
             init + [STATS, "ResetAllStats true"] + store),
        Case("byte 0xE9 inside an unquoted name", b"jeu\xe9courier.exe -achv A",
             init + [STATS, 'SetAchievement "A"'] + store),
        Case("name ending in byte 0xE9", b"courier\xe9 -achv A",
             init + [STATS, 'SetAchievement "A"'] + store),
        Case("tail starting with byte 0xE9 is no blank", b"courier.exe \xe9verb",
             init + store),
        Case("byte 0xE9 before a verb keeps it unrecognised", b"courier.exe \xe9-achv A",
             init + store),
        Case("bytes 0x80-0xFF reach the platform unchanged", tail(b"-achv ACH_\xe9t\xe9\xff"),
             init + [STATS, 'SetAchievement "ACH_\\xe9t\\xe9\\xff"'] + store),
        Case("quoted path with more bytes after the quote", b'"C:\\My Game\\courier.exe"x -achv A',
             init + [STATS, 'SetAchievement "A"'] + store),
        Case("unclosed quote makes the whole line the name", b'"C:\\My Game\\courier.exe -achv A',
             init),
        Case("line starting with a blank has an empty name", b" -achv A",
             init + [STATS, 'SetAchievement "A"'] + store),
        Case("empty tail", b"{exe}", init),
        Case("only blanks after the name", b"{exe} \t ", init),
        # A board name that holds spaces, between the command line's own quotes, as a game's
        # runtime writes an element that holds a space; a name is the ANSI bytes, quotes checked.
        Case("-upload to a quoted board name with spaces: one board, checked with its quotes",
             tail(b'-upload - 1500 "Feet Traveled" find force '
                  + check(b'1500 "Feet Traveled" find force 3') + b" 3"),
             init + [STATS, 'FindLeaderboard "Feet Traveled" -> 1',
                     "SteamAPI_RegisterCallResult 1104 1"] + found
             + ["UploadLeaderboardScore 1001 2 1500 details=3 1 -> 2",
                "SteamAPI_RegisterCallResult 1106 2"] + uploaded,
             stdout=b"upload unchanged 1500 0 0\n", every_family=False),
        Case("-entries with a board name whose quote is not closed",
             tail(b'-entries - "Feet Traveled find friends'), init, status=23, every_family=False,
             stderr=[b'courier: -entries: element 2 (""Feet"): the quoted board name has no '
                     b"closing quote"]),
        # The verbs.
        Case("-achv uses only its first word", tail(b"-achv NAME more words"),
             init + [STATS, 'SetAchievement "NAME"'] + store),
        Case("-achv with two spaces gives an empty name", tail(b"-achv  NAME"),
             init + [STATS, 'SetAchievement ""'] + store),
        Case("-stats reads the leading digits", tail(b"-stats NAME 12abc"),
             init + [STATS, 'SetStat "NAME" 12'] + store),
        Case("-stats negative value", tail(b"-stats NAME -7"),
             init + [STATS, 'SetStat "NAME" -7'] + store),
        Case("-stats with two trailing spaces", tail(b"-stats NAME  "),
             init + [STATS, 'SetStat "NAME" 0'] + store),
        Case("-clear ignores further elements", tail(b"-clear now please"),
             init + [STATS, "ResetAllStats true"] + store),
        Case("-resetstats keeps the achievements", tail(b"-resetstats"),
             init + [STATS, "ResetAllStats false"] + store),
        Case("-indicate", tail(b"-indicate NAME 3 10"),
             init + [STATS, 'IndicateAchievementProgress "NAME" 3 10'] + store),
        Case("-showleaderboards", tail(b"-showleaderboards"), init + overlay_shown + store),
        Case("-clearachv", tail(b"-clearachv ACH_WON"),
             init + [STATS, 'ClearAchievement "ACH_WON"'] + store, env=known),
        Case("-overlay opens a page, stores nothing", tail(b"-overlay Achievements"),
             init + [FRIENDS, 'ActivateGameOverlay "Achievements"']),
        Case("-overlay of a page the platform does not name", tail(b"-overlay Inventory"), init,
             status=26),
        Case("verb in capitals is unrecognised", tail(b"-ACHV NAME"), init + store),
        Case("verb with a tab joined is unrecognised", tail(b"-achv\tNAME"), init + store),
        # The platform's answers: each operation's refusal is read (a bool, in AL alone on 32-bit
        # Windows); every other case reads its acceptance. Which status wins is the same on every
        # system, and is tested natively.
        Case("an unknown achievement refused", tail(b"-achv ACH_WNO"),
             init + [STATS, 'SetAchievement "ACH_WNO" -> false'] + store, status=13, env=known),
        Case("a float statistic refused by the integer form", tail(b"-stats Ratio 12"),
             init + [STATS, 'SetStat "Ratio" 12 -> false'] + store, status=13, env=known),
        Case("progress of an unknown achievement refused", tail(b"-indicate ACH_X 3 10"),
             init + [STATS, 'IndicateAchievementProgress "ACH_X" 3 10 -> false'] + store,
             status=13, env=known),
        Case("an unknown achievement not taken back", tail(b"-clearachv ACH_WNO"),
             init + [STATS, 'ClearAchievement "ACH_WNO" -> false'] + store, status=13, env=known),
        Case("a refused reset", tail(b"-clear"),
             init + [STATS, "ResetAllStats true -> false"] + store, status=13,
             env={"COURIER_SIM_RESET": "refused"}),
        Case("a refused store after a done verb", tail(b"-achv ACH_WON"),
             init + [STATS, 'SetAchievement "ACH_WON"', STATS, "StoreStats -> false"], status=14,
             env=dict(known, COURIER_SIM_STORE="refused")),
        # Too few elements, and the platform's failures.
        Case("-achv alone", tail(b"-achv"), init + [STATS], status=2),
        Case("-stats without a value", tail(b"-stats NAME"), init + [STATS], status=2),
        Case("-indicate without a maximum", tail(b"-indicate NAME 3"), init + [STATS], status=2),
        Case("-score without a check value", tail(b"-score 7 BOARD"), init, status=2),
        Case("initialisation fails", tail(b"-achv NAME"), init, status=4,
             env={"COURIER_SIM_INIT": "fail"}),
        Case("initialisation fails, score", seven, init, status=4,
             env={"COURIER_SIM_INIT": "fail"}),
        Case("initialisation fails with a text of 1023 bytes", tail(b"-achv NAME"), init, status=4,
             env={"COURIER_SIM_INIT": "faillong"}),
        Case("initialisation fails with a text and no zero", tail(b"-achv NAME"), init, status=4,
             env={"COURIER_SIM_INIT": "failunterminated"}),
        Case("no interface", tail(b"-achv NAME"), init + [STATS, STATS], status=1,
             env={"COURIER_SIM_INTERFACES": "missing"}),
        Case("no friends interface", tail(b"-showleaderboards"), init + [FRIENDS, STATS],
             status=1, env={"COURIER_SIM_INTERFACES": "missing"}),
        Case("only the user-stats interface missing", tail(b"-achv NAME"), init + [STATS, STATS],
             status=1, env={"COURIER_SIM_INTERFACES": "nostats"}),
        Case("only the user-stats interface missing, overlay shown", tail(b"-showleaderboards"),
             init + overlay_shown + [STATS], status=1, env={"COURIER_SIM_INTERFACES": "nostats"}),
        Case("only the friends interface missing, statistics stored", tail(b"-showleaderboards"),
             init + [FRIENDS] + store, status=1, env={"COURIER_SIM_INTERFACES": "nofriends"}),
        # The score verb.
        Case("score accepted and uploaded", seven,
             init + find + found + upload(7) + uploaded + store, notices=[SUBMITTED]),
        Case("score text 007 with its own check", tail(b"-score 007 BOARD " + check(b"007")),
             init + find + found + upload(7) + uploaded + store, notices=[SUBMITTED]),
        Case("negative score, fifth element ignored",
             tail(b"-score -5 BOARD " + check(b"-5") + b" extra"),
             init + find + found + upload(-5) + uploaded + store, notices=[SUBMITTED]),
        Case("score beyond 32 bits is clamped",
             tail(b"-score 99999999999 BOARD " + check(b"99999999999")),
             init + find + found + upload(2147483647) + uploaded + store, notices=[SUBMITTED]),
        Case("empty score text", tail(b"-score  BOARD " + check(b"")),
             init + find + found + upload(0) + uploaded + store, notices=[SUBMITTED]),
        Case("check of 7 refused for 007", tail(b"-score 007 BOARD " + check(b"7")),
             init + store, status=5, notices=[CHECK_ERROR]),
        Case("check in upper case refused", tail(b"-score 7 BOARD " + check(b"7").upper()),
             init + store, status=5, notices=[CHECK_ERROR]),
        Case("check one digit short refused", tail(b"-score 7 BOARD " + check(b"7")[:-1]),
             init + store, status=5, notices=[CHECK_ERROR]),
        Case("check of zeros refused", tail(b"-score 7 BOARD " + b"0" * 32),
             init + store, status=5, notices=[CHECK_ERROR]),
        Case("leaderboard not found", seven,
             init + find + [found[0].replace("found=true leaderboard=1001",
                                             "found=false leaderboard=0")] + store,
             status=6, notices=[FIND_FAILED], env={"COURIER_SIM_FIND": "notfound"}),
        Case("find with I/O failure", seven,
             init + find + [found[0].replace("ioFailure=false", "ioFailure=true")] + store,
             status=11, notices=[FIND_FAILED], env={"COURIER_SIM_FIND": "ioerror"}),
        Case("found with handle 0", seven,
             init + find + [found[0].replace("leaderboard=1001", "leaderboard=0")] + store,
             status=7, notices=[NO_LEADERBOARD], env={"COURIER_SIM_FIND": "nohandle"}),
        Case("find hands back no call", seven,
             init + [STATS, 'FindLeaderboard "BOARD" -> 0'] + store,
             status=11, notices=[FIND_FAILED], env={"COURIER_SIM_FIND": "nocall"}),
        Case("upload refused", seven,
             init + find + found + upload(7)
             + [uploaded[0].replace("success=true", "success=false")] + store,
             status=8, notices=[UPLOAD_FAILED], env={"COURIER_SIM_UPLOAD": "fail"}),
        Case("upload with I/O failure", seven,
             init + find + found + upload(7)
             + [uploaded[0].replace("ioFailure=false", "ioFailure=true")] + store,
             status=12, notices=[UPLOAD_FAILED], env={"COURIER_SIM_UPLOAD": "ioerror"}),
        Case("upload hands back no call", seven,
             init + find + found + [STATS, "UploadLeaderboardScore 1001 1 7 null 0 -> 0"] + store,
             status=12, notices=[UPLOAD_FAILED], env={"COURIER_SIM_UPLOAD": "nocall"}),
        Case("64-bit leaderboard handle, late results", seven,
             init + find
             + [found[0].replace("1001", "18446744073709551615")]
             + upload(7, "18446744073709551615") + uploaded + store,
             notices=[SUBMITTED],
             env={"COURIER_SIM_LEADERBOARD": "18446744073709551615", "COURIER_SIM_PUMPS": "100"}),
        Case("score submitted, store refused", seven,
             init + find + found + upload(7) + uploaded + [STATS, "StoreStats -> false"],
             status=14, notices=[SUBMITTED], env={"COURIER_SIM_STORE": "refused"}),
        Case("score with no interface", seven, init + [STATS, STATS],
             status=1, notices=[FIND_FAILED], env={"COURIER_SIM_INTERFACES": "missing"}),
        # A missing interface wins over the score's own ending.
        Case("refused score with no interface", tail(b"-score 7 BOARD " + b"0" * 32),
             init + [STATS], status=1, notices=[CHECK_ERROR],
             env={"COURIER_SIM_INTERFACES": "nostats"}),
    ] + [dataclasses.replace(case, every_family=False) for case in file_cases(init)]


def doctor_cases(family, secret):
    initialiser = "initialiser: " + family.initialiser
    check = hashlib.md5(b"7" + secret).hexdigest()
    app = {"COURIER_SIM_ACHIEVEMENTS": "ACH_WON=unlocked",
           "COURIER_SIM_STATS": "Games=12,Ratio=float"}
    long_texts = [
        DoctorCase(f"initialisation fails, {setting}", 1, [], env={"COURIER_SIM_INIT": setting},
                   whole=[LONG_FAILURE]) for setting in ("faillong", "failunterminated")
    ] if family.initialiser == "SteamInternal_SteamAPI_Init" else []
    return long_texts + [
        DoctorCase("the courier beside it, with development settings", 0,
                   ["notices: on", "warning: the score check secret is still the development",
                    "warning: the overlay page address is an example one"]),
        DoctorCase("--release, with development settings", 1,
                   ["release:", "not ready: the score check secret is still the development",
                    "not ready: the overlay page address is an example one"], args=["--release"]),
        DoctorCase("a known achievement", 0, ['achievement "ACH_WON": known, unlocked'],
                   env=app, args=["-achv", "ACH_WON"]),
        DoctorCase("an unknown achievement", 1, ['achievement "ACH_LOST": not an achievement'],
                   env=app, args=["-indicate", "ACH_LOST", "1", "2"]),
        DoctorCase("an integer statistic", 0, ['statistic "Games": an integer statistic, value 12'],
                   env=app, args=["-stats", "Games", "3"]),
        DoctorCase("a float statistic", 1, ['statistic "Ratio": not an integer statistic'],
                   env=app, args=["-stats", "Ratio", "3"]),
        DoctorCase("a missing statistic", 1, ['statistic "Lost": not an integer statistic'],
                   env=app, args=["-stats", "Lost", "3"]),
        DoctorCase("a found leaderboard and a right check value", 0,
                   ['leaderboard "BOARD": found, handle 1001',
                    f'"{check}" is the check value the courier beside it accepts for "7"'],
                   env=app, args=["-score", "7", "BOARD", check]),
        DoctorCase("a wrong check value", 1,
                   ['"x" is not the check value the courier beside it accepts for "7"'],
                   env=app, args=["-score", "7", "BOARD", "x"]),
        DoctorCase("a missing leaderboard", 1, ['leaderboard "LOST": not found;'],
                   env=dict(app, COURIER_SIM_FIND="notfound"), args=["-score", "7", "LOST", "x"]),
        DoctorCase("served", 0, [initialiser, "initialisation: succeeded",
                                 "courier can work here."]),
        DoctorCase("a batch file in a folder named in Cyrillic, its path printed in UTF-8", 0,
                   [], env=dict(app, **UTF8), args=["-batch", "{work}\\" + CYRILLIC + "\\doctor.txt"],
                   files={CYRILLIC + "/doctor.txt": b"-achv ACH_WON\n"},
                   whole=[f"batch file: {{work}}\\{CYRILLIC}\\doctor.txt",
                          "  1 operation(s), in this order, then one store"]),
        DoctorCase("a read into a folder named in Cyrillic", 0, [], env=dict(app, **UTF8),
                   args=["-read", "{work}\\" + CYRILLIC + "\\answer.txt", "ACH_WON"],
                   whole=[f"answer file: {{work}}\\{CYRILLIC}\\answer.txt"]),
        DoctorCase("a read into a folder that does not exist", 1, [], env=app,
                   args=["-read", "{work}\\Nowhere\\answer.txt", "ACH_WON"],
                   whole=["  its folder {work}\\Nowhere\\ does not exist; courier would write "
                          "nothing and end with status 17"]),
        DoctorCase("a device as batch file", 1, [], env=app, args=["-batch", "NUL"],
                   whole=["  not read: a device, not a regular file; courier would do nothing and "
                          "end with status 18"]),
        DoctorCase("initialisation fails", 1, [initialiser, family.init_failed],
                   env={"COURIER_SIM_INIT": "fail"}),
        DoctorCase("no user-stats interface", 1,
                   ["STEAMUSERSTATS_INTERFACE_VERSION011 not served", "SteamFriends015 served"],
                   env={"COURIER_SIM_INTERFACES": "nostats"}),
        DoctorCase("no friends interface", 1,
                   ["STEAMUSERSTATS_INTERFACE_VERSION011 served", "SteamFriends015 not served"],
                   env={"COURIER_SIM_INTERFACES": "nofriends"}),
    ]


def run_wine(arguments, env, cwd=None, stdin=None):
    """Runs a program under Wine (in folder cwd, if given; its standard input stdin, a descriptor,
    if given) and collects its output in files, not pipes: Wine's services, started on first use,
    inherit the output and would keep a pipe open long after the run."""
    with tempfile.TemporaryFile() as stdout, tempfile.TemporaryFile() as stderr:
        process = subprocess.run([WINE] + arguments, env=env, stdin=stdin, stdout=stdout,
                                 stderr=stderr, timeout=WINE_TIME_LIMIT, cwd=cwd)
        stdout.seek(0)
        stderr.seek(0)
        return subprocess.CompletedProcess(process.args, process.returncode, stdout.read(),
                                           stderr.read())


def tail_of(output, lines=5):
    """The last lines of a program's output that are not Wine's relay trace."""
    kept = [line for line in output.decode("ascii", "replace").splitlines()
            if not RELAY_LINE.match(line)]
    return "\n".join("     " + line for line in kept[-lines:]) or "     (no output)"


def run_case(case, exe, launcher, journal, base_env, secret):
    """Returns a list of what went wrong. The case's files are under the journal's folder."""
    work = journal.parent
    exe_text = windows_path(exe).encode()
    work_text = windows_path(work).encode()
    command_line = case.command_line.replace(b"{exe}", b'"' + exe_text + b'"')
    command_line = command_line.replace(b"{work}", work_text)
    command_line = command_line.replace(b"{game}", windows_path(exe.parent).encode())
    if journal.exists():
        journal.unlink()
    for name, data in case.files.items():
        (work / name).parent.mkdir(parents=True, exist_ok=True)
        (work / name).write_bytes(data)
    if case.icons is not None:
        shutil.rmtree(work / case.icons[0], ignore_errors=True)
        (work / case.icons[0]).mkdir(parents=True)
    answer = work / case.answer[0] if case.answer else None
    if answer is not None:
        answer.parent.mkdir(parents=True, exist_ok=True)
        if answer.exists():
            answer.unlink()
    env = dict(base_env, COURIER_SIM_JOURNAL=windows_path(journal),
               **{name: value.replace("{work}", windows_path(work))
                  for name, value in case.env.items()})
    # Wine's CreateProcessA fails once in a few hundred starts on a busy machine, and Wine itself
    # once ended with status 1 before the launcher said anything; courier never ran then (no
    # journal, no exit code from the launcher), so that start is tried again rather than taken for
    # courier's status.
    for _ in range(3):
        options = ",".join(option for option, wanted in
                           (("wide", case.wide), ("closed-output", case.closed_output)) if wanted)
        result = run_wine([str(launcher), windows_path(exe), command_line.hex()]
                          + ([options] if options else []), env)
        launched = result.returncode != LAUNCH_FAILED and LAUNCHED_EXIT_CODE.search(result.stderr)
        if launched or journal.exists():
            break
    problems = []
    if result.returncode == LAUNCH_FAILED and not journal.exists():
        problems.append(result.stderr.decode("ascii", "replace").strip())
    # courier's status is the code the launcher saw, not the Linux exit status of the Wine process
    # that ran the launcher: that keeps only a byte, and was once seen as 127 after a run that had
    # ended right.
    codes = LAUNCHED_EXIT_CODE.findall(result.stderr)
    status = int(codes[-1]) if codes else None
    if status is None and result.returncode != LAUNCH_FAILED:
        problems.append(f"the launcher reported no exit code (Wine's status {result.returncode}):\n"
                        + tail_of(result.stderr))
    written = journal.read_bytes() if journal.exists() else None
    expected = "".join(line + "\n" for line in case.journal).encode() if case.journal else None
    if written != expected:
        problems.append("journal differs:\n  expected: " + repr(case.journal or "no journal")
                        + "\n  written:  "
                        + repr("no journal" if written is None
                               else written.decode("ascii", "replace").splitlines()))
    if status is not None and status != case.status:
        code = f"{status:#x}" if status > 255 else str(status)
        problems.append(f"status {code}, expected {case.status}")
    if answer is not None:
        left = answer.read_bytes() if answer.exists() else None
        if left != case.answer[1]:
            problems.append(f"{case.answer[0]} holds {left!r}, expected {case.answer[1]!r}")
    if case.stdout is not None and result.stdout != case.stdout:
        problems.append(f"standard output {result.stdout!r}, expected {case.stdout!r}")
    if case.icons is not None:
        problems += client_cases.icon_problems(case.icons[1], work / case.icons[0])
    for name, data in case.left.items():
        held = (work / name).read_bytes() if (work / name).is_file() else None
        if held != data:
            problems.append(f"{name} holds {held!r}, expected {data!r}")
    error_lines = result.stderr.splitlines()
    for line in case.stderr:
        if line.replace(b"{work}", work_text) not in error_lines:
            problems.append(f"no line {line!r} on standard error:\n" + tail_of(result.stderr))
    # The owner window must be none (0) and the style MB_SYSTEMMODAL alone.
    shown = [(text.decode(), caption.decode(), int(owner, 16), style.decode())
             for owner, text, caption, style in NOTICE_CALL.findall(result.stderr)]
    expected_notices = [(text, caption, 0, SYSTEM_MODAL) for text, caption in case.notices]
    if shown != expected_notices:
        problems.append(f"notices {shown}, expected {expected_notices}")
    for name, data in (("journal", written or b""), ("output", result.stdout + result.stderr)):
        if secret in data:
            problems.append(f"the score check secret appears in the {name}")
    return problems


def run_doctor(case, game, journal, base_env):
    """Returns a list of what went wrong. Its first line always names the library it looked for."""
    if journal.exists():
        journal.unlink()
    work = journal.parent
    for name, data in case.files.items():
        (work / name).parent.mkdir(parents=True, exist_ok=True)
        (work / name).write_bytes(data)
    env = dict(base_env, COURIER_SIM_JOURNAL=windows_path(journal), **case.env)
    args = [arg.replace("{work}", windows_path(work)) for arg in case.args]
    result = run_wine([str(game / "courier-doctor.exe")] + args, env)
    output = result.stdout.decode("utf-8", "replace").splitlines()
    printed = [" ".join(line.split()) for line in output]
    problems = []
    whole = [line.replace("{work}", windows_path(work)) for line in case.whole]
    problems += [f"no whole line {line[:60]!r}..." for line in whole if line not in output]
    written = journal.read_text().splitlines() if journal.exists() else []
    problems += [f"journal: {line!r} is not a read" for line in written
                 if line.split(" ")[0] not in READING]
    if result.returncode != case.status:
        problems.append(f"status {result.returncode}, expected {case.status}")
    expected = [f"library: {windows_path(game / DLL)}"] + case.lines
    missing = [line for line in expected
               if not any(printed_line.startswith(line) for printed_line in printed)]
    if missing or not printed or printed[0] != expected[0]:
        problems.append(f"lines {missing or expected[:1]} not printed; printed:\n       "
                        + "\n       ".join(printed))
    return problems


def report(name, problems):
    print(("FAIL " if problems else "ok   ") + name)
    for problem in problems:
        print("     " + problem)
    return bool(problems)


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
    arch = arch_option(sys.argv)
    if len(sys.argv) != 5:
        sys.exit("usage: run_e2e.py [--arch x64|x86] BUILD OTHER_BUILD LAUNCH_EXE WORK_DIR")
    build, other_build, launcher, work = (Path(arg).resolve() for arg in sys.argv[1:])
    secret = cache_value(build, "COURIER_SCORE_CHECK_SECRET").encode()
    overlay = cache_value(build, "COURIER_OVERLAY_PAGE_ADDRESS")

    other_dll = ARCHES[other_arch(arch)][1]
    for game, files in game_folders(build, other_build, other_dll).items():
        folder = work / game
        if folder.exists():
            shutil.rmtree(folder)
        folder.mkdir(parents=True)
        for name, built in files.items():
            if isinstance(built, bytes):
                (folder / name).write_bytes(built)
            else:
                shutil.copy2(built, folder / name)
    journal = work / "journal.txt"

    base_env = {name: value for name, value in os.environ.items()
                if not name.startswith("COURIER_SIM_")
                and name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    relay_env = dict(base_env, WINEDEBUG="-all,+relay")
    base_env["WINEDEBUG"] = "-all"

    failed = 0
    for quiet in QUIET:
        configured = run_wine([str(build / "app" / "courier-configure.exe"), "--notices", "off",
                               windows_path(work / quiet / "courier.exe")], base_env)
        failed += report(f"{quiet}: courier-configure.exe sets notices off",
                         [] if configured.returncode == 0 else [configured.stderr.decode()])

    # A score whose check is refused would show a notice if courier went on without a library.
    refused_score = tail(b"-score 7 BOARD " + b"0" * 32)
    runs = [(game, case) for game, family in FAMILIES.items()
            for case in cases(secret, overlay, family.init_line)
            if case.every_family or game == "My Game"]
    runs += [(quiet, dataclasses.replace(case, notices=[])) for quiet, game in QUIET.items()
             for case in cases(secret, overlay, FAMILIES[game].init_line) if case.every_family]
    runs += [(game, Case("no usable library", refused_score, [], status=3))
             for game in unusable(arch)]
    for game, case in runs:
        problems = run_case(case, work / game / "courier.exe", launcher, journal, relay_env,
                            secret)
        failed += report(f"{game}: {case.name}", problems)

    doctor_runs = [(game, case) for game, family in FAMILIES.items()
                   for case in doctor_cases(family, secret)]
    doctor_runs += [(game, DoctorCase("no usable library", 3, [says])) for game, says in
                    unusable(arch).items()]
    # Its own paths, in a folder the ANSI code page cannot spell: found, read and printed in UTF-8.
    doctor_runs.append((CYRILLIC_GAME, DoctorCase(
        "the library and the courier beside it in a folder named in Cyrillic", 0,
        ["initialisation: succeeded", "courier can work here."], env=UTF8,
        whole=[f"courier: {{work}}\\{CYRILLIC_GAME}\\courier.exe", "  notices: on"])))
    for game, case in doctor_runs:
        failed += report(f"{game}: courier-doctor.exe, {case.name}",
                         run_doctor(case, work / game, journal, base_env))

    failed += report("courier-check.exe agrees with MD5",
                     check_tool(work / "My Game" / "courier-check.exe", base_env, secret))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
