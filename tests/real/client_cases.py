"""The cases run beside each released platform library, with tests/real/stand_in_client.cpp as
the platform's client: one table for every family (linux64 natively, win64 under wine64, win32 in
the emulated PC), so that each release is judged by the same expectations.

A case gives courier's arguments, the stand-in client's answers (COURIER_CLIENT_* settings), the
operations courier must ask of the client in order (the client's journal, less the released
library's own housekeeping: its pipe, user, utilities and each pump), and the ending. Endings are
named here and given their status and notice in ENDINGS only, so that a change to the status
table is one change in this file.

A case may also give files, put in a fresh folder that courier runs in (its working directory),
and the exact bytes of the answer it must write (to a file there, or "-": standard output). Every
other file given must be left as it was: a run that ends otherwise writes no answer. A case may
give courier's standard input: a pipe that holds those bytes, its writing end closed before
courier starts (so that a session reads the whole of it at once, and then its end); a session's
answer is its whole standard output.
"""

import os
import shutil
import struct
import zlib
from dataclasses import dataclass, field

# Notices: (caption, text).
CHECK_ERROR = ("Message", "Check error")
SUBMITTED = ("Message", "Score submited to Steam!")
FIND_FAILED = ("Warning", "Something got wrong... please try again later.")
NO_LEADERBOARD = ("Warning", "Something got wrong... no leaderboard found.")
UPLOAD_FAILED = ("Warning", "Something got wrong... Score could not be uploaded to Steam.")

# Every ending a case may have: its exit status and the notice a score shows (None: no notice).
ENDINGS = {
    "done": (0, None),
    "submitted": (0, SUBMITTED),
    "check refused": (5, CHECK_ERROR),
    "leaderboard not found": (6, FIND_FAILED),
    "find lost": (11, FIND_FAILED),  # the find's result came with the I/O-failure flag
    "find not started": (11, FIND_FAILED),
    "no handle": (7, NO_LEADERBOARD),
    "upload refused": (8, UPLOAD_FAILED),
    "upload lost": (12, UPLOAD_FAILED),  # the upload's result came with the I/O-failure flag
    "upload not started": (12, UPLOAD_FAILED),
    "find never answered": (9, FIND_FAILED),
    "upload never answered": (10, UPLOAD_FAILED),
    "refused": (13, None),  # the platform refused the verb's operation
    "store refused": (14, None),
    "submitted, store refused": (14, SUBMITTED),
    "not a finite number": (15, None),
    "stats not received": (16, None),  # the player's statistics were not delivered
    "batch line refused": (19, None),
    "stored values rejected": (20, None),  # the platform sent back its own values
    "store failed": (21, None),
    "submitted, store failed": (21, SUBMITTED),
    "store not confirmed": (22, None),  # no answer to the store within the time limit
    "element refused": (23, None),  # -entries and -upload: an element courier does not take
    "upload check refused": (5, None),  # -upload is silent
    "download never answered": (24, None),
    "download lost": (25, None),
    "overlay page unknown": (26, None),  # -overlay: no page the platform names; nothing called
    "icon folder unusable": (27, None),  # -icons: FOLDER is no folder; nothing called
    "icon not written": (28, None),  # -icons: an icon file not written, the answer still was
    "players not counted": (32, None),  # -players: the count did not come; nothing written
    "global stats not received": (31, None),  # -globalstats: the totals were not delivered
    "user stats not received": (33, None),  # -readuser: the other player's were not delivered
    "avatar folder unusable": (27, None),  # -avatars: FOLDER is no folder; nothing called
    "avatar not written": (28, None),  # -avatars: an avatar file not written, the answer was
}

# The client's journal events that are courier's operations; every other event is the released
# library's own business. "unserved" and "unexpected" fail every case wherever they appear.
OPERATIONS = {"GetISteamUserStats", "GetISteamFriends", "GetAchievement", "GetStat",
              "SetAchievement", "SetStat", "ResetAllStats", "IndicateAchievementProgress",
              "StoreStats", "ActivateGameOverlayToWebPage", "FindLeaderboard",
              "UploadLeaderboardScore", "RequestCurrentStats", "GetNumAchievements",
              "GetAchievementName", "deliver", "FindOrCreateLeaderboard",
              "GetLeaderboardEntryCount", "GetLeaderboardSortMethod", "GetLeaderboardDisplayType",
              "DownloadLeaderboardEntries", "GetDownloadedLeaderboardEntry",
              "RequestUserInformation", "GetFriendPersonaName", "ClearAchievement",
              "ActivateGameOverlay", "GetAchievementAndUnlockTime",
              "GetAchievementDisplayAttribute", "RequestGlobalAchievementPercentages",
              "GetAchievementAchievedPercent", "GetAchievementIcon", "GetImageSize",
              "GetImageRGBA", "DownloadLeaderboardEntriesForUsers", "GetNumberOfCurrentPlayers",
              "RequestGlobalStats", "GetGlobalStat", "GetGlobalStatHistory", "RequestUserStats",
              "GetUserStat", "GetUserAchievementAndUnlockTime", "GetSmallFriendAvatar",
              "GetMediumFriendAvatar", "GetLargeFriendAvatar"}
# GetISteamUtils is not among them: the released libraries ask for the utilities themselves (at
# their start and as they pump callbacks), so courier's own request cannot be told from theirs;
# the image calls made through what it answered show that courier got it.
FAULTS = ("unserved", "unexpected")
# The operations that change nothing: courier-doctor asks no other.
READING = {"GetISteamUserStats", "GetISteamFriends", "GetAchievement", "GetStat",
           "FindLeaderboard", "RequestCurrentStats", "GetNumAchievements", "GetAchievementName",
           "deliver"}

# The client's user is 3 and its pipe 5; courier passes on what the released library got.
STATS = 'GetISteamUserStats 3 5 "STEAMUSERSTATS_INTERFACE_VERSION011"'
FRIENDS = 'GetISteamFriends 3 5 "SteamFriends015"'
# A store the platform takes, and its answer (1: stored), which courier waits for.
STORE = [STATS, "StoreStats", "deliver UserStatsStored_t result=1"]
# An app that has these achievements and statistics, and no others.
KNOWN = {"COURIER_CLIENT_ACHIEVEMENTS": "ACH_WON=locked", "COURIER_CLIENT_STATS": "Games=12,Ratio=float"}
# One whose achievements are not in the order of their names, and a float statistic of a value no
# float holds exactly.
PLAYER = {"COURIER_CLIENT_ACHIEVEMENTS": "ACH_ZED=unlocked,ACH_ALPHA=locked",
          "COURIER_CLIENT_STATS": "Games=12,Ratio=float:0.1"}


@dataclass
class Case:
    name: str
    args: list  # courier's arguments, joined by single spaces into its command line
    operations: list
    ending: str = "done"
    env: dict = field(default_factory=dict)
    slow: bool = False  # a result never comes: run with one-second result and store limits
    files: dict = field(default_factory=dict)  # name: bytes, in courier's working directory
    answer: tuple = None  # (file name or "-", the exact bytes courier must write there)
    emulated_pc: bool = True  # run in the emulated PC too (each run costs seconds there)
    no_wait: bool = False  # run with a copy set not to wait for the store's answer instead
    # -icons: the folder "icons" is made in courier's working directory, and must hold exactly
    # these files afterwards: name: (achievement's place, unlocked, width, height) of its pixels.
    icons: dict = None
    input: bytes = None  # standard input: a pipe holding these bytes, its writing end closed
    # -avatars: likewise the folder "avatars": name: (the user's place in COURIER_CLIENT_AVATARS,
    # the size: 0 small, 1 medium, 2 large) of its pixels.
    avatars: dict = None

    @property
    def status(self):
        return ENDINGS[self.ending][0]

    @property
    def notice(self):
        return ENDINGS[self.ending][1]


@dataclass
class DoctorCase:
    name: str
    args: list
    status: int
    lines: list  # each must begin a line of courier-doctor's output, runs of blanks read as one
    env: dict = field(default_factory=dict)


def find(name="BOARD", call=1):
    return [STATS, f'FindLeaderboard "{name}" -> {call}']


def found(leaderboard=1001, was_found=True, io_failure=False):
    return [f"deliver LeaderboardFindResult_t 1 found={str(was_found).lower()} "
            f"leaderboard={leaderboard} ioFailure={str(io_failure).lower()}"]


def request(result=1):
    """The player's statistics asked for and delivered (result: 1 OK, 2 none yet, 3 an error)."""
    return [STATS, "RequestCurrentStats", f"deliver UserStatsReceived_t result={result}"]


def upload(score, call=2):
    return [STATS, f"UploadLeaderboardScore 1001 1 {score} null 0 -> {call}"]


def uploaded(success=True, io_failure=False):
    return [f"deliver LeaderboardScoreUploaded_t 2 success={str(success).lower()} "
            f"ioFailure={str(io_failure).lower()}"]


def filled_pipe(data):
    """The reading end of a pipe that holds data, its writing end closed (the caller closes it)."""
    reading, writing = os.pipe()
    try:
        if os.write(writing, data) != len(data):
            raise OSError(f"a pipe took less than the {len(data)} bytes of a case's input")
    finally:
        os.close(writing)
    return reading


def cases(check_value, overlay, version):
    """check_value(text): the check value the courier under test accepts for a score text (its
    courier-check's answer); overlay: the page it opens; version: its version (a session's ready
    line)."""

    def score(text, check=None):
        return ["-score", text, "BOARD", check if check is not None else check_value(text)]

    seven = score("7")
    return [
        Case("-achv", ["-achv", "ACH_WIN_ONE_GAME"],
             [STATS, 'SetAchievement "ACH_WIN_ONE_GAME"'] + STORE),
        Case("-stats", ["-stats", "NumGames", "12"], [STATS, 'SetStat "NumGames" 12'] + STORE),
        Case("-stats, a negative value clamped to 32 bits", ["-stats", "NumGames", "-9999999999"],
             [STATS, 'SetStat "NumGames" -2147483648'] + STORE),
        Case("-clear", ["-clear"], [STATS, "ResetAllStats true"] + STORE),
        Case("-indicate", ["-indicate", "ACH_WIN_100_GAMES", "10", "100"],
             [STATS, 'IndicateAchievementProgress "ACH_WIN_100_GAMES" 10 100'] + STORE),
        Case("-showleaderboards", ["-showleaderboards"],
             [FRIENDS, f'ActivateGameOverlayToWebPage "{overlay}"'] + STORE),
        Case("an unknown verb", ["-nothing"], STORE),
        Case("-achv, an achievement the app does not have", ["-achv", "ACH_LOST"],
             [STATS, 'SetAchievement "ACH_LOST" -> false'] + STORE, "refused", KNOWN),
        Case("-stats, a float statistic", ["-stats", "Ratio", "3"],
             [STATS, 'SetStat "Ratio" 3 -> false'] + STORE, "refused", KNOWN),
        Case("-indicate, an achievement the app does not have", ["-indicate", "ACH_LOST", "1", "2"],
             [STATS, 'IndicateAchievementProgress "ACH_LOST" 1 2 -> false'] + STORE, "refused",
             KNOWN),
        Case("-clear refused", ["-clear"], [STATS, "ResetAllStats true -> false"] + STORE,
             "refused", {"COURIER_CLIENT_RESET": "refused"}),
        Case("-achv, the store refused", ["-achv", "ACH_WON"],
             [STATS, 'SetAchievement "ACH_WON"', STATS, "StoreStats -> false"], "store refused",
             dict(KNOWN, COURIER_CLIENT_STORE="refused")),
        Case("score submitted", seven, find() + found() + upload(7) + uploaded() + STORE,
             "submitted"),
        Case("negative score submitted", score("-5"),
             find() + found() + upload(-5) + uploaded() + STORE, "submitted"),
        Case("score submitted, the store refused", seven,
             find() + found() + upload(7) + uploaded() + [STATS, "StoreStats -> false"],
             "submitted, store refused", {"COURIER_CLIENT_STORE": "refused"}),
        Case("score's check refused", score("7", "0" * 32), STORE, "check refused"),
        Case("leaderboard not found", seven, find() + found(0, was_found=False) + STORE,
             "leaderboard not found", {"COURIER_CLIENT_FIND": "notfound"}),
        Case("find lost by I/O failure", seven, find() + found(io_failure=True) + STORE,
             "find lost", {"COURIER_CLIENT_FIND": "ioerror"}),
        Case("find not started", seven, find(call=0) + STORE, "find not started",
             {"COURIER_CLIENT_FIND": "nocall"}),
        Case("found without a handle", seven, find() + found(0) + STORE, "no handle",
             {"COURIER_CLIENT_FIND": "nohandle"}),
        Case("upload refused", seven, find() + found() + upload(7) + uploaded(False) + STORE,
             "upload refused", {"COURIER_CLIENT_UPLOAD": "fail"}),
        Case("upload lost by I/O failure", seven,
             find() + found() + upload(7) + uploaded(io_failure=True) + STORE, "upload lost",
             {"COURIER_CLIENT_UPLOAD": "ioerror"}),
        Case("upload not started", seven, find() + found() + upload(7, call=0) + STORE,
             "upload not started", {"COURIER_CLIENT_UPLOAD": "nocall"}),
        Case("find never answered", seven, find() + STORE, "find never answered",
             {"COURIER_CLIENT_FIND": "never"}, slow=True),
        Case("upload never answered", seven, find() + found() + upload(7) + STORE,
             "upload never answered", {"COURIER_CLIENT_UPLOAD": "never"}, slow=True),
    ] + achievement_and_overlay_cases() + float_cases() + read_cases() + achievement_cases() \
      + icon_cases() + avatar_cases() + global_stats_cases() + read_user_cases() \
        + batch_cases() + store_cases(seven) + leaderboard_cases(check_value) \
        + session_cases(version) + players_and_reset_cases()


def achievement_and_overlay_cases():
    return [
        Case("-clearachv", ["-clearachv", "ACH_WON"], [STATS, 'ClearAchievement "ACH_WON"'] + STORE,
             env=KNOWN),
        Case("-clearachv, an achievement the app does not have", ["-clearachv", "ACH_LOST"],
             [STATS, 'ClearAchievement "ACH_LOST" -> false'] + STORE, "refused", KNOWN,
             emulated_pc=False),
        Case("-overlay", ["-overlay", "Achievements"],
             [FRIENDS, 'ActivateGameOverlay "Achievements"']),
        Case("-overlay, a page the platform does not name", ["-overlay", "Inventory"], [],
             "overlay page unknown", emulated_pc=False),
    ]


def float_cases():
    return [
        Case("-statf", ["-statf", "Ratio", "1523.5"],
             [STATS, 'SetStat "Ratio" float 1523.5'] + STORE, env=KNOWN),
        Case("-statf, an integer statistic", ["-statf", "Games", "2.5"],
             [STATS, 'SetStat "Games" float 2.5 -> false'] + STORE, "refused", KNOWN,
             emulated_pc=False),
        Case("-statf NaN", ["-statf", "Ratio", "NaN"], [STATS], "not a finite number", KNOWN,
             emulated_pc=False),
    ]


def read_cases():
    def reads(name, integer=False):  # an achievement's state, then its value as an int or a float
        return [f'GetAchievement "{name}"', f'GetStat "{name}"'] + (
            [] if integer else [f'GetStat "{name}" float'])

    earlier = {"answer.txt": b"an earlier answer\n"}
    both = b"achievement ACH_ZED unlocked\nachievement ACH_ALPHA locked\n"
    return [
        Case("-read", ["-read", "answer.txt", "ACH_ZED", "ACH_ALPHA", "Games", "Ratio", "ACH_TYPO"],
             request() + reads("ACH_ZED") + reads("ACH_ALPHA") + reads("Games", integer=True)
             + reads("Ratio") + reads("ACH_TYPO"), env=PLAYER,
             answer=("answer.txt", both + b"int Games 12\nfloat Ratio 0.1\nunknown ACH_TYPO\n")),
        Case("-read, every achievement", ["-read", "answer.txt"],
             request() + ["GetNumAchievements", "GetAchievementName 0", 'GetAchievement "ACH_ZED"',
                          "GetAchievementName 1", 'GetAchievement "ACH_ALPHA"'], env=PLAYER,
             answer=("answer.txt", both)),
        Case("-read to standard output, no statistics yet", ["-read", "-", "Games"],
             request(2) + reads("Games", integer=True),
             env=dict(PLAYER, COURIER_CLIENT_REQUEST="nostats"), answer=("-", b"int Games 12\n"),
             emulated_pc=False),
        Case("-read, the request refused", ["-read", "answer.txt", "Games"],
             [STATS, "RequestCurrentStats -> false"], "stats not received",
             dict(PLAYER, COURIER_CLIENT_REQUEST="refused"), files=earlier, emulated_pc=False),
        Case("-read, the statistics' delivery failed", ["-read", "answer.txt", "Games"],
             request(3), "stats not received", dict(PLAYER, COURIER_CLIENT_REQUEST="error"),
             files=earlier, emulated_pc=False),
        Case("-read, the statistics never delivered", ["-read", "answer.txt", "Games"],
             [STATS, "RequestCurrentStats"], "stats not received",
             dict(PLAYER, COURIER_CLIENT_REQUEST="never"), slow=True, emulated_pc=False),
    ]


# What the platform says of PLAYER's achievements besides their state: a title with a space, a tab,
# a backslash and UTF-8 bytes (escaped in the settings, which Wine hands over in the ANSI code
# page), a hidden one, an unlock time, shares (0.1: no float holds it exactly).
DESCRIBED = dict(PLAYER, COURIER_CLIENT_TITLES="ACH_ZED=Zed \\x09\\\\ \\xc3\\xa9t\\xc3\\xa9",
                 COURIER_CLIENT_DESCRIPTIONS="ACH_ZED=Win,ACH_ALPHA=First steps",
                 COURIER_CLIENT_HIDDEN="ACH_ALPHA=1", COURIER_CLIENT_UNLOCK_TIMES="ACH_ZED=1700000000",
                 COURIER_CLIENT_PERCENTAGES="ACH_ZED=0.1,ACH_ALPHA=12.5")


# Another player: ACH_ZED unlocked at a time, a value for each statistic; ACH_ALPHA locked.
ANN = "76561197960265740"
OTHER = dict(PLAYER, COURIER_CLIENT_USER_ACHIEVEMENTS="ACH_ZED=1700000000",
             COURIER_CLIENT_USER_STATS="Games=42,Ratio=float:2.5")


def read_user_cases():
    def asked(result=1, user=ANN, io_failure="false"):
        return [STATS, "RequestCurrentStats", "deliver UserStatsReceived_t result=1",
                f"RequestUserStats {ANN} -> 1"] + (
            [f"deliver UserStatsReceived_t 1 result={result} user={user} ioFailure={io_failure}"]
            if result else [])

    def reads(name, integer=False):
        return [f'GetUserAchievementAndUnlockTime {ANN} "{name}"', f'GetUserStat {ANN} "{name}"'] + (
            [] if integer else [f'GetUserStat {ANN} "{name}" float'])

    earlier = {"answer.txt": b"an earlier answer\n"}
    return [
        Case("-readuser", ["-readuser", "answer.txt", ANN, "ACH_ZED", "ACH_ALPHA", "Games", "Ratio",
                           "ACH_TYPO"],
             asked() + reads("ACH_ZED") + reads("ACH_ALPHA") + reads("Games", integer=True)
             + reads("Ratio") + reads("ACH_TYPO"), env=OTHER,
             answer=("answer.txt", b"achievement ACH_ZED unlocked 1700000000\n"
                     b"achievement ACH_ALPHA locked 0\nint Games 42\nfloat Ratio 2.5\n"
                     b"unknown ACH_TYPO\n")),
        Case("-readuser, every achievement", ["-readuser", "-", ANN],
             asked() + ["GetNumAchievements", "GetAchievementName 0",
                        f'GetUserAchievementAndUnlockTime {ANN} "ACH_ZED"', "GetAchievementName 1",
                        f'GetUserAchievementAndUnlockTime {ANN} "ACH_ALPHA"'], env=OTHER,
             answer=("-", b"achievement ACH_ZED unlocked 1700000000\nachievement ACH_ALPHA locked 0\n"),
             emulated_pc=False),
        Case("-readuser, a failure", ["-readuser", "answer.txt", ANN, "Games"], asked(2),
             "user stats not received", dict(OTHER, COURIER_CLIENT_USER_REQUEST="fail"),
             files=earlier, emulated_pc=False),
        Case("-readuser, an I/O failure", ["-readuser", "answer.txt", ANN, "Games"],
             asked(io_failure="true"), "user stats not received",
             dict(OTHER, COURIER_CLIENT_USER_REQUEST="ioerror"), files=earlier, emulated_pc=False),
        Case("-readuser, another player's", ["-readuser", "answer.txt", ANN, "Games"],
             asked(user="76561197960265741"), "user stats not received",
             dict(OTHER, COURIER_CLIENT_USER_REQUEST="otheruser"), files=earlier, emulated_pc=False),
        Case("-readuser, no call", ["-readuser", "answer.txt", ANN, "Games"],
             asked(0)[:-1] + [f"RequestUserStats {ANN} -> 0"], "user stats not received",
             dict(OTHER, COURIER_CLIENT_USER_REQUEST="nocall"), files=earlier, emulated_pc=False),
        Case("-readuser, never delivered", ["-readuser", "answer.txt", ANN, "Games"], asked(0),
             "user stats not received", dict(OTHER, COURIER_CLIENT_USER_REQUEST="never"), slow=True,
             files=earlier, emulated_pc=False),
    ]


def achievement_cases():
    def described(name, shares=True):  # the reads of one achievement
        return ([f'GetAchievementAndUnlockTime "{name}"']
                + [f'GetAchievementDisplayAttribute "{name}" "{key}"'
                   for key in ("name", "desc", "hidden")]
                + ([f'GetAchievementAchievedPercent "{name}"'] if shares else []))

    def shares(result=1):
        return ["RequestGlobalAchievementPercentages -> 1"] + (
            [f"deliver GlobalAchievementPercentagesReady_t 1 result={result} ioFailure=false"]
            if result else [])

    zed = (b"achievement ACH_ZED unlocked 1700000000 visible %s\n"
           b"title ACH_ZED Zed \\x09\\\\ \xc3\xa9t\xc3\xa9\ndescription ACH_ZED Win\n")
    alpha = (b"achievement ACH_ALPHA locked 0 hidden 12.5\ntitle ACH_ALPHA \n"
             b"description ACH_ALPHA First steps\n")
    unknown = zed % b"unknown"
    return [
        Case("-achievements", ["-achievements", "answer.txt", "ACH_ZED", "ACH_TYPO", "ACH_ALPHA"],
             request() + shares() + described("ACH_ZED") + ['GetAchievementAndUnlockTime '
                                                            '"ACH_TYPO"'] + described("ACH_ALPHA"),
             env=DESCRIBED, answer=("answer.txt", zed % b"0.1" + b"unknown ACH_TYPO\n" + alpha)),
        Case("-achievements, every achievement", ["-achievements", "-"],
             request() + shares() + ["GetNumAchievements", "GetAchievementName 0"]
             + described("ACH_ZED") + ["GetAchievementName 1"] + described("ACH_ALPHA"),
             env=DESCRIBED, answer=("-", zed % b"0.1" + alpha), emulated_pc=False),
        Case("-achievements, the shares failed", ["-achievements", "-", "ACH_ZED"],
             request() + shares(2) + described("ACH_ZED", shares=False),
             env=dict(DESCRIBED, COURIER_CLIENT_PERCENTAGES_REQUEST="fail"),
             answer=("-", unknown), emulated_pc=False),
        Case("-achievements, the shares not asked", ["-achievements", "-", "ACH_ZED"],
             request() + ["RequestGlobalAchievementPercentages -> 0"]
             + described("ACH_ZED", shares=False),
             env=dict(DESCRIBED, COURIER_CLIENT_PERCENTAGES_REQUEST="nocall"),
             answer=("-", unknown), emulated_pc=False),
        Case("-achievements, the shares never answered", ["-achievements", "-", "ACH_ZED"],
             request() + shares(0) + described("ACH_ZED", shares=False),
             env=dict(DESCRIBED, COURIER_CLIENT_PERCENTAGES_REQUEST="never"), slow=True,
             answer=("-", unknown), emulated_pc=False),
        Case("-achievements, the statistics never delivered", ["-achievements", "answer.txt"],
             [STATS, "RequestCurrentStats"], "stats not received",
             dict(DESCRIBED, COURIER_CLIENT_REQUEST="never"), slow=True,
             files={"answer.txt": b"an earlier answer\n"}, emulated_pc=False),
    ]


# Totals past 32 bits, a negative day, a double that needs 17 digits and one that is not finite, a
# history longer than the days asked for.
GLOBAL = {"COURIER_CLIENT_GLOBAL_INT": "Games=9007199254740993:41:-57:60",
          "COURIER_CLIENT_GLOBAL_FLOAT": "Ratio=0.30000000000000004:1e+300,Lost=-inf:nan"}


def global_stats_cases():
    def totals(days, result=1, io_failure=False):
        return request() + [f"RequestGlobalStats {days} -> 1"] + (
            [f"deliver GlobalStatsReceived_t 1 result={result} "
             f"ioFailure={str(io_failure).lower()}"] if result else [])

    asked = (['GetGlobalStat "Games"', 'GetGlobalStatHistory "Games" 16', 'GetGlobalStat "Ratio"',
              'GetGlobalStat "Ratio" double', 'GetGlobalStatHistory "Ratio" double 16',
              'GetGlobalStat "None"', 'GetGlobalStat "None" double', 'GetGlobalStat "Lost"',
              'GetGlobalStat "Lost" double', 'GetGlobalStatHistory "Lost" double 16'])
    earlier = {"answer.txt": b"an earlier answer\n"}
    return [
        Case("-globalstats", ["-globalstats", "answer.txt", "2", "Games", "Ratio", "None", "Lost"],
             totals(2) + asked, env=GLOBAL,
             answer=("answer.txt", b"int Games 9007199254740993\nhistory Games 2 41 -57\n"
                     b"float Ratio 0.30000000000000004\nhistory Ratio 1 1e+300\n"
                     b"unknown None\nfloat Lost -inf\nhistory Lost 1 nan\n")),
        Case("-globalstats, no days of history", ["-globalstats", "-", "0", "Ratio"],
             totals(0) + ['GetGlobalStat "Ratio"', 'GetGlobalStat "Ratio" double'], env=GLOBAL,
             answer=("-", b"float Ratio 0.30000000000000004\n"), emulated_pc=False),
        Case("-globalstats, the totals failed", ["-globalstats", "answer.txt", "1", "Games"],
             totals(1, result=2), "global stats not received",
             dict(GLOBAL, COURIER_CLIENT_GLOBAL_REQUEST="fail"), files=earlier),
        Case("-globalstats, the totals lost by I/O failure",
             ["-globalstats", "answer.txt", "1", "Games"], totals(1, io_failure=True),
             "global stats not received", dict(GLOBAL, COURIER_CLIENT_GLOBAL_REQUEST="ioerror"),
             files=earlier, emulated_pc=False),
        Case("-globalstats, the totals not asked", ["-globalstats", "answer.txt", "1", "Games"],
             request() + ["RequestGlobalStats 1 -> 0"], "global stats not received",
             dict(GLOBAL, COURIER_CLIENT_GLOBAL_REQUEST="nocall"), files=earlier,
             emulated_pc=False),
        Case("-globalstats, the totals never answered",
             ["-globalstats", "answer.txt", "60", "Games"], totals(60, result=0),
             "global stats not received", dict(GLOBAL, COURIER_CLIENT_GLOBAL_REQUEST="never"),
             slow=True, files=earlier, emulated_pc=False),
        Case("-globalstats, days refused", ["-globalstats", "answer.txt", "61", "Games"], [],
             "element refused", GLOBAL, files=earlier, emulated_pc=False),
    ]


def icon_cases():

    def asked(name, handle):
        return [f'GetAchievement "{name}"', f'GetAchievementIcon "{name}" -> {handle}']

    def read(handle, width, height):
        return [f"GetImageSize {handle} -> {width} {height}",
                f"GetImageRGBA {handle} {4 * width * height} -> true"]

    # ACH_ZED (place 0) unlocked with a 64x64 icon, ACH_ALPHA (place 1) locked with a 3x2 one.
    icons = dict(PLAYER, COURIER_CLIENT_ICONS="ACH_ZED:64x64,ACH_ALPHA:3x2")
    saved = {"ACH_ZED.png": (0, True, 64, 64), "ACH_ALPHA.png": (1, False, 3, 2)}
    return [
        Case("-icons", ["-icons", "answer.txt", "icons", "ACH_ZED", "ACH_TYPO", "ACH_ALPHA"],
             request() + asked("ACH_ZED", 2) + ['GetAchievement "ACH_TYPO"']
             + asked("ACH_ALPHA", 3) + read(2, 64, 64) + read(3, 3, 2), env=icons,
             answer=("answer.txt", b"icon ACH_ZED ACH_ZED.png\nunknown ACH_TYPO\n"
                                   b"icon ACH_ALPHA ACH_ALPHA.png\n"), icons=saved),
        Case("-icons, every achievement, fetched later", ["-icons", "-", "icons"],
             request() + ["GetNumAchievements", "GetAchievementName 0"]
             + asked("ACH_ZED", 0) + ["GetAchievementName 1"] + asked("ACH_ALPHA", 0)
             + ['deliver UserAchievementIconFetched_t "ACH_ZED" achieved=1 icon=2',
                'deliver UserAchievementIconFetched_t "ACH_ALPHA" achieved=0 icon=3']
             + read(2, 64, 64) + read(3, 3, 2),
             env=dict(icons, COURIER_CLIENT_ICON_FETCH="later"),
             answer=("-", b"icon ACH_ZED ACH_ZED.png\nicon ACH_ALPHA ACH_ALPHA.png\n"),
             icons=saved, emulated_pc=False),
        Case("-icons, icons never fetched", ["-icons", "-", "icons"],
             request() + ["GetNumAchievements", "GetAchievementName 0"]
             + asked("ACH_ZED", 0) + ["GetAchievementName 1"] + asked("ACH_ALPHA", 0),
             env=dict(icons, COURIER_CLIENT_ICON_FETCH="never"), slow=True,
             answer=("-", b"icon ACH_ZED pending\nicon ACH_ALPHA pending\n"), icons={},
             emulated_pc=False),
        # A folder where ACH_ZED's file would go: that file cannot take its place, the other can.
        Case("-icons, an icon file not written", ["-icons", "-", "icons"],
             request() + ["GetNumAchievements", "GetAchievementName 0"] + asked("ACH_ZED", 2)
             + ["GetAchievementName 1"] + asked("ACH_ALPHA", 3) + read(2, 64, 64) + read(3, 3, 2),
             "icon not written", icons, files={"icons/ACH_ZED.png/kept": b""},
             answer=("-", b"icon ACH_ZED unwritten\nicon ACH_ALPHA ACH_ALPHA.png\n"),
             icons={"ACH_ALPHA.png": (1, False, 3, 2)}),
        Case("-icons, a folder that does not exist", ["-icons", "-", "none", "ACH_ZED"], [],
             "icon folder unusable", icons, answer=("-", b"")),
        Case("-icons, pixels refused", ["-icons", "-", "icons", "ACH_ZED"],
             request() + asked("ACH_ZED", 2)
             + ["GetImageSize 2 -> 64 64", "GetImageRGBA 2 16384 -> false"],
             env=dict(icons, COURIER_CLIENT_ICON_BROKEN="ACH_ZED"),
             answer=("-", b"icon ACH_ZED none\n"), icons={}, emulated_pc=False),
    ]


def avatar_cases():
    ann, bob, cid = "76561197960265740", "76561197960265741", "76561197960265742"
    # Ann (place 0) and Bob (1) have avatars; Cid has none. Avatar handles: 1000000 + 3 * p + s.
    players = {"COURIER_CLIENT_AVATARS": f"{ann},{bob}",
               "COURIER_CLIENT_NAMES": f"{ann}=Ann,{bob}=Bob,{cid}=Cid"}

    def informed(*users, learnt=()):
        return [FRIENDS] + [f"RequestUserInformation {user} false -> "
                            f"{'true' if user in learnt else 'false'}" for user in users]

    def read(handle, side):
        return [f"GetImageSize {handle} -> {side} {side}",
                f"GetImageRGBA {handle} {4 * side * side} -> true"]

    return [
        Case("-avatars", ["-avatars", "answer.txt", "avatars", "medium", ann, cid, "0" + bob, ann],
             informed(ann, cid, bob) + [f"GetMediumFriendAvatar {ann} -> 1000001",
                                        f"GetMediumFriendAvatar {cid} -> 0",
                                        f"GetMediumFriendAvatar {bob} -> 1000004"]
             + read(1000001, 64) + read(1000004, 64), env=players,
             answer=("answer.txt", f"avatar {ann} {ann}-medium.png\navatar {cid} none\n"
                                   f"avatar {bob} {bob}-medium.png\n"
                                   f"avatar {ann} {ann}-medium.png\n".encode()),
             avatars={f"{ann}-medium.png": (0, 1), f"{bob}-medium.png": (1, 1)}),
        # The player's own: the name learnt, then the avatar loaded, each waited for.
        Case("-avatars, the player's own, loaded later", ["-avatars", "-", "avatars", "large"],
             informed(bob, learnt=(bob,)) + [f"deliver PersonaStateChange_t {bob}",
                                             f"GetLargeFriendAvatar {bob} -> -1",
                                             f"deliver AvatarImageLoaded_t {bob} image=1000005",
                                             f"GetLargeFriendAvatar {bob} -> 1000005"]
             + read(1000005, 184),
             env=dict(players, COURIER_CLIENT_PLAYER=bob, COURIER_CLIENT_AVATAR_LOAD="later",
                      COURIER_CLIENT_NAMES=f"{bob}@=Bob"),
             answer=("-", f"avatar {bob} {bob}-large.png\n".encode()),
             avatars={f"{bob}-large.png": (1, 2)}),
        Case("-avatars, never loaded", ["-avatars", "-", "avatars", "small", ann, cid],
             informed(ann, cid) + [f"GetSmallFriendAvatar {ann} -> -1",
                                   f"GetSmallFriendAvatar {cid} -> 0"],
             env=dict(players, COURIER_CLIENT_AVATAR_LOAD="never"), slow=True,
             answer=("-", f"avatar {ann} pending\navatar {cid} none\n".encode()), avatars={},
             emulated_pc=False),
        # A folder where Ann's file would go: that file cannot take its place, Bob's can.
        Case("-avatars, an avatar file not written", ["-avatars", "-", "avatars", "small", ann, bob],
             informed(ann, bob) + [f"GetSmallFriendAvatar {ann} -> 1000000",
                                   f"GetSmallFriendAvatar {bob} -> 1000003"]
             + read(1000000, 32) + read(1000003, 32), "avatar not written", players,
             files={f"avatars/{ann}-small.png/kept": b""},
             answer=("-", f"avatar {ann} unwritten\navatar {bob} {bob}-small.png\n".encode()),
             avatars={f"{bob}-small.png": (1, 0)}, emulated_pc=False),
        Case("-avatars, a folder that does not exist", ["-avatars", "-", "none", "small", ann], [],
             "avatar folder unusable", players, answer=("-", b""), emulated_pc=False),
        Case("-avatars, an id refused", ["-avatars", "-", "avatars", "small", ann, "-1"], [],
             "element refused", players, answer=("-", b""), avatars={}, emulated_pc=False),
    ]


def batch_cases():
    # Comments, an empty line, CR LF line ends and a last line without one.
    level_end = (b"# level 3 done\n-clear\r\n-achv ACH_WON\n\n-stats Games 13\n-statf Ratio 0.1\r\n"
                 b"-clearachv ACH_OLD\n-indicate ACH_NEXT 3 10")
    refused = b"-stats Games 13\n-achv ACH_LOST\n-achv ACH_WON\n"
    not_an_operation = b"-achv ACH_WON\n-score 7 BOARD 0123456789abcdef0123456789abcdef\n"
    return [
        Case("-batch", ["-batch", '"level end.txt"'],
             [STATS, "ResetAllStats true", 'SetAchievement "ACH_WON"', 'SetStat "Games" 13',
              'SetStat "Ratio" float 0.1', 'ClearAchievement "ACH_OLD"',
              'IndicateAchievementProgress "ACH_NEXT" 3 10'] + STORE,
             files={"level end.txt": level_end}),
        Case("-batch, an operation the platform refuses", ["-batch", "batch.txt"],
             [STATS, 'SetStat "Games" 13', 'SetAchievement "ACH_LOST" -> false',
              'SetAchievement "ACH_WON"'] + STORE, "refused", KNOWN,
             files={"batch.txt": refused}, emulated_pc=False),
        Case("-batch, a line that is no operation", ["-batch", "batch.txt"], [],
             "batch line refused", files={"batch.txt": not_an_operation}, emulated_pc=False),
    ]


def store_cases(seven):
    """The platform's answers to a store it took, each with its own status, and a copy set not to
    wait for it (a store confirmation time limit of 0), which ends as 1.2.0 did."""
    unanswered = [STATS, "StoreStats"]

    def stored(result):
        return [STATS, "StoreStats", f"deliver UserStatsStored_t result={result}"]

    return [
        Case("-stats, the platform rejected the stored value", ["-stats", "Games", "99"],
             [STATS, 'SetStat "Games" 99'] + stored(8), "stored values rejected",
             dict(KNOWN, COURIER_CLIENT_STORED="invalidparam")),
        Case("-achv, the store failed", ["-achv", "ACH_WON"],
             [STATS, 'SetAchievement "ACH_WON"'] + stored(2), "store failed",
             dict(KNOWN, COURIER_CLIENT_STORED="fail")),
        Case("-achv, the store never answered", ["-achv", "ACH_WON"],
             [STATS, 'SetAchievement "ACH_WON"'] + unanswered, "store not confirmed",
             dict(KNOWN, COURIER_CLIENT_STORED="never"), slow=True),
        Case("score submitted, the store failed", seven,
             find() + found() + upload(7) + uploaded() + stored(2), "submitted, store failed",
             {"COURIER_CLIENT_STORED": "fail"}, emulated_pc=False),
        Case("-clearachv, the store failed", ["-clearachv", "ACH_WON"],
             [STATS, 'ClearAchievement "ACH_WON"'] + stored(2), "store failed",
             dict(KNOWN, COURIER_CLIENT_STORED="fail"), emulated_pc=False),
        Case("-achv refused, the store's values rejected: the verb's own status",
             ["-achv", "ACH_LOST"], [STATS, 'SetAchievement "ACH_LOST" -> false'] + stored(8),
             "refused", dict(KNOWN, COURIER_CLIENT_STORED="invalidparam"), emulated_pc=False),
        Case("-achv, no wait for the store's answer", ["-achv", "ACH_WON"],
             [STATS, 'SetAchievement "ACH_WON"'] + unanswered, "done",
             dict(KNOWN, COURIER_CLIENT_STORED="never"), emulated_pc=False, no_wait=True),
    ]


# A board of three: the player second; Ann's name known at once, the player's learnt once asked
# for (PersonaStateChange_t through the library's callback dispatch), Bob's never.
ME, ANN, BOB = "76561197960287930", "76561197960265740", "76561197960265741"
BOARD = {"COURIER_CLIENT_ENTRIES": f"{ANN}:1:2000:1:-2,{ME}:2:1500:7,{BOB}:3:1400",
         "COURIER_CLIENT_NAMES": f"{ANN}=Ann\\\\\\xc3\\xa9,{ME}@=Me Myself",
         "COURIER_CLIENT_BOARD": "1:3"}


def leaderboard_cases(check_value):
    """check_value(text): as for cases(); for -upload, of its elements joined by single spaces."""

    def downloaded(asked, entries, call=2):
        return [f"DownloadLeaderboardEntries 1001 {asked} -> {call}",
                f"deliver LeaderboardScoresDownloaded_t {call} entries={entries} ioFailure=false",
                "GetLeaderboardEntryCount 1001", "GetLeaderboardSortMethod 1001",
                "GetLeaderboardDisplayType 1001"] + [
            f"GetDownloadedLeaderboardEntry 5001 {i} 64" for i in range(entries)]

    def names(*asked):  # (id, whether the platform did not know the name yet)
        # GetSteamID is journalled too, but so it is when a newer library asks it for itself: the
        # answer's "me" shows that courier read it right.
        return [FRIENDS] + [f"RequestUserInformation {who} true -> {str(later).lower()}"
                            for who, later in asked]

    upload_check = check_value("1500 BOARD find force 3 -7")
    top = ("board 3 ascending milliseconds\n"
           f"entry 1 2000 {ANN} other 2 1 -2 name Ann\\\\\u00e9\n"
           f"entry 2 1500 {ME} me 1 7 name Me Myself\n").encode()
    return [
        Case("-entries, names known, learnt and never", ["-entries", "top.txt", "BOARD", "find",
                                                          "global", "1", "3"],
             find() + found() + downloaded("0 1 3", 3)
             + names((ANN, False), (ME, True), (BOB, True))
             + [f"deliver PersonaStateChange_t {ME}", f"GetFriendPersonaName {ANN}",
                f"GetFriendPersonaName {ME}"],
             env=BOARD, slow=True,
             answer=("top.txt", top + f"entry 3 1400 {BOB} other 0 unknown\n".encode())),
        Case("-entries around the player, a board made on demand",
             ["-entries", "-", "BOARD", "create:ascending:milliseconds", "around", "-1", "0"],
             [STATS, 'FindOrCreateLeaderboard "BOARD" 1 3 -> 1'] + found()
             + downloaded("1 -1 0", 2) + names((ANN, False), (ME, True))
             + [f"deliver PersonaStateChange_t {ME}", f"GetFriendPersonaName {ANN}",
                f"GetFriendPersonaName {ME}"],
             env=dict(BOARD, COURIER_CLIENT_FIND="notfound"), answer=("-", top),
             emulated_pc=False),
        Case("-entries, an empty board", ["-entries", "-", "BOARD", "find", "friends"],
             find() + found() + downloaded("2 0 0", 0) + names(),
             answer=("-", b"board 0 descending numeric\n")),
        Case("-entries, a range out of order", ["-entries", "-", "BOARD", "find", "global", "3",
                                                "1"], [], "element refused", emulated_pc=False),
        Case("-entries, the download lost", ["-entries", "-", "BOARD", "find", "friends"],
             find() + found() + ["DownloadLeaderboardEntries 1001 2 0 0 -> 2",
                                 "deliver LeaderboardScoresDownloaded_t 2 entries=0 "
                                 "ioFailure=true"], "download lost",
             {"COURIER_CLIENT_DOWNLOAD": "ioerror"}, emulated_pc=False),
        Case("-entries, the download never answered", ["-entries", "-", "BOARD", "find", "friends"],
             find() + found() + ["DownloadLeaderboardEntries 1001 2 0 0 -> 2"],
             "download never answered", {"COURIER_CLIENT_DOWNLOAD": "never"}, slow=True,
             emulated_pc=False),
        Case("-entries users, the board's order, an id with leading zeros, one with no entry",
             ["-entries", "-", "BOARD", "find", "users", f"00{ME}", "76561197960265999", ANN],
             find() + found()
             + [f"DownloadLeaderboardEntriesForUsers 1001 3 {ME} 76561197960265999 {ANN} -> 2"]
             + downloaded("", 2)[1:] + names((ANN, False), (ME, True))
             + [f"deliver PersonaStateChange_t {ME}", f"GetFriendPersonaName {ANN}",
                f"GetFriendPersonaName {ME}"],
             env=BOARD, answer=("-", top)),
        Case("-entries users, an id past 64 bits", ["-entries", "-", "BOARD", "find", "users",
                                                    "18446744073709551616"], [],
             "element refused", emulated_pc=False),
        Case("-entries users, the download not started", ["-entries", "-", "BOARD", "find",
                                                          "users", ME],
             find() + found() + [f"DownloadLeaderboardEntriesForUsers 1001 1 {ME} -> 0"],
             "download lost", {"COURIER_CLIENT_DOWNLOAD": "nocall"}, emulated_pc=False),
        Case("-upload, force-replace with details, its new rank",
             ["-upload", "up.txt", "1500", "BOARD", "find", "force", upload_check, "3", "-7"],
             find() + found() + ["UploadLeaderboardScore 1001 2 1500 details 2 -> 2"]
             + uploaded(), env={"COURIER_CLIENT_UPLOADED": "1:3:7"},
             answer=("up.txt", b"upload changed 1500 3 7\n")),
        Case("-upload, the check covers the details",
             ["-upload", "up.txt", "1500", "BOARD", "find", "force", upload_check, "3"], [],
             "upload check refused", emulated_pc=False),
    ]


def players_and_reset_cases():
    def counted(fields):
        return [STATS, "GetNumberOfCurrentPlayers -> 1",
                f"deliver NumberOfCurrentPlayers_t 1 {fields}"]

    earlier = {"online.txt": b"an earlier answer\n"}
    return [
        Case("-players", ["-players", "online.txt"],
             counted("success=true players=4321 ioFailure=false"),
             env={"COURIER_CLIENT_PLAYERS_ONLINE": "4321"},
             answer=("online.txt", b"players 4321\n")),
        Case("-players, no success", ["-players", "online.txt"],
             counted("success=false players=0 ioFailure=false"), "players not counted",
             {"COURIER_CLIENT_PLAYERS_COUNT": "fail"}, files=earlier, emulated_pc=False),
        Case("-players, the count lost", ["-players", "online.txt"],
             counted("success=true players=1 ioFailure=true"), "players not counted",
             {"COURIER_CLIENT_PLAYERS_COUNT": "ioerror"}, files=earlier, emulated_pc=False),
        Case("-players, no call", ["-players", "online.txt"],
             [STATS, "GetNumberOfCurrentPlayers -> 0"], "players not counted",
             {"COURIER_CLIENT_PLAYERS_COUNT": "nocall"}, files=earlier, emulated_pc=False),
        Case("-players, never answered", ["-players", "online.txt"],
             [STATS, "GetNumberOfCurrentPlayers -> 1"], "players not counted",
             {"COURIER_CLIENT_PLAYERS_COUNT": "never"}, slow=True, files=earlier,
             emulated_pc=False),
        Case("-resetstats", ["-resetstats"], [STATS, "ResetAllStats false"] + STORE),
        Case("-resetstats refused", ["-resetstats"], [STATS, "ResetAllStats false -> false"]
             + STORE, "refused", {"COURIER_CLIENT_RESET": "refused"}, emulated_pc=False),
    ]


def session_cases(version):
    """-session: its requests in order, each verb's operations as in a run but for the store, which
    comes at "store" and at the session's end; the platform's posts, handed by the released
    library to courier's bindings, as event lines where courier pumps (a verb that waits on the
    platform, a store, and once more after "end")."""
    game = {"COURIER_CLIENT_ACHIEVEMENTS": "ACH_WIN_ONE_GAME=locked,ACH_WIN_100_GAMES=locked",
            "COURIER_CLIENT_STATS": "NumGames=3"}

    def lines(*texts):
        return "".join(f"{text}\n" for text in (f"ready {version}",) + texts).encode()

    return [
        Case("-session: verbs, a store, its end",
             ["-session"], [STATS, 'SetAchievement "ACH_WIN_ONE_GAME"', STATS,
                            'IndicateAchievementProgress "ACH_WIN_100_GAMES" 10 100']
             + request()[:2] + ['deliver UserAchievementStored_t "ACH_WIN_100_GAMES" 10 100']
             + request()[2:] + ['GetAchievement "ACH_WIN_ONE_GAME"', 'GetStat "ACH_WIN_ONE_GAME"',
                                'GetStat "ACH_WIN_ONE_GAME" float'] + STORE
             + ['deliver UserAchievementStored_t "ACH_WIN_ONE_GAME" 0 0'], env=game,
             input=b"1 -achv ACH_WIN_ONE_GAME\n2 -indicate ACH_WIN_100_GAMES 10 100\n"
                   b"3 -read - ACH_WIN_ONE_GAME\n4 store\n5 end\n",
             answer=("-", lines("done 1 0", "done 2 0",
                                "event achievement ACH_WIN_100_GAMES 10 100",
                                "data 3 achievement ACH_WIN_ONE_GAME unlocked", "done 3 0",
                                "event achievement ACH_WIN_ONE_GAME 0 0", "event stored 0",
                                "done 4 0", "done 5 0"))),
        # The game closed the pipe after a last line without its line end: that line is carried
        # out, then what is pending stored.
        Case("-session ended by the end of its input", ["-session"],
             [STATS, 'SetStat "NumGames" 12', STATS, 'SetAchievement "ACH_WIN_ONE_GAME"'] + STORE
             + ['deliver UserAchievementStored_t "ACH_WIN_ONE_GAME" 0 0'], env=game,
             input=b"a -stats NumGames 12\r\nb -achv ACH_WIN_ONE_GAME",
             answer=("-", lines("done a 0", "done b 0", "event achievement ACH_WIN_ONE_GAME 0 0",
                                "event stored 0")), emulated_pc=False),
        Case("-session ended by the end of its input, the store failed", ["-session"],
             [STATS, 'SetStat "NumGames" 12', STATS, "StoreStats",
              "deliver UserStatsStored_t result=2"], "store failed",
             dict(game, COURIER_CLIENT_STORED="fail"), input=b"1 -stats NumGames 12\n",
             answer=("-", lines("done 1 0", "event stored 21")), emulated_pc=False),
        # The overlay's post is handed out at the pump after "end", its done line written.
        Case("-session: the overlay shown", ["-session"],
             [FRIENDS, 'ActivateGameOverlay "Achievements"',
              "deliver GameOverlayActivated_t active=1"],
             input=b"1 -overlay Achievements\n2 end\n",
             answer=("-", lines("done 1 0", "done 2 0", "event overlay shown"))),
        # A store never answered pumps for its second: the overlay opens, then closes.
        Case("-session: the overlay shown and hidden while a store waits", ["-session"],
             [FRIENDS, 'ActivateGameOverlay "Achievements"', STATS, "StoreStats",
              "deliver GameOverlayActivated_t active=1", "deliver GameOverlayActivated_t active=0"],
             env={"COURIER_CLIENT_STORED": "never", "COURIER_CLIENT_OVERLAY_CLOSES_AFTER": "3"},
             slow=True, input=b"1 -overlay Achievements\n2 store\n3 end\n",
             answer=("-", lines("done 1 0", "event overlay shown", "event overlay hidden",
                                "done 2 22", "done 3 0")), emulated_pc=False),
    ]


def copies(case, quiet=True):
    """The copies of courier a case runs with: as built (one set to one-second result and store
    limits when a result never comes, one set not to wait for the store's answer when the case
    says so), and, for a case with a notice, one set to notices off (and one second) too, which
    must end the same way and show nothing (unless quiet is false)."""
    first = "no wait" if case.no_wait else "one second" if case.slow else "as built"
    return [first] + (["quiet"] if case.notice and quiet else [])


def doctor_cases(initialiser, check_value):
    """check_value: as for cases(); a score's right check value, so that only its name is in doubt."""
    app = {"COURIER_CLIENT_ACHIEVEMENTS": "ACH_WON=unlocked,ACH_NEXT=locked",
           "COURIER_CLIENT_STATS": "Games=12,Ratio=float"}
    return [
        DoctorCase("its report", [], 0,
                   [f"initialiser: {initialiser}", "initialisation: succeeded",
                    "STEAMUSERSTATS_INTERFACE_VERSION011 served", "SteamFriends015 served",
                    "courier can work here."]),
        DoctorCase("an unlocked achievement", ["-achv", "ACH_WON"], 0,
                   ['achievement "ACH_WON": known, unlocked'], app),
        DoctorCase("a locked achievement", ["-indicate", "ACH_NEXT", "1", "2"], 0,
                   ['achievement "ACH_NEXT": known, not yet unlocked'], app),
        DoctorCase("an unknown achievement", ["-achv", "ACH_LOST"], 1,
                   ['achievement "ACH_LOST": not an achievement'], app),
        DoctorCase("an achievement -clearachv takes back", ["-clearachv", "ACH_WON"], 0,
                   ['achievement "ACH_WON": known, unlocked'], app),
        DoctorCase("an overlay page", ["-overlay", "Stats"], 0,
                   ["overlay page:", '"Stats" is a page of the platform\'s overlay'], app),
        DoctorCase("an integer statistic", ["-stats", "Games", "3"], 0,
                   ['statistic "Games": an integer statistic, value 12'], app),
        DoctorCase("a float statistic", ["-stats", "Ratio", "3"], 1,
                   ['statistic "Ratio": not an integer statistic'], app),
        DoctorCase("a found leaderboard", ["-score", "7", "BOARD", check_value("7")], 0,
                   ['leaderboard "BOARD": found, handle 1001'], app),
        DoctorCase("a missing leaderboard", ["-score", "7", "LOST", check_value("7")], 1,
                   ['leaderboard "LOST": not found;'], dict(app, COURIER_CLIENT_FIND="notfound")),
        DoctorCase("a board -upload would make, found only",
                   ["-upload", "-", "7", "LOST", "create:ascending:numeric", "best",
                    check_value("7 LOST create:ascending:numeric best")], 0,
                   ["taken as courier takes them", "upload check:",
                    'leaderboard "LOST": not found; courier would make it'],
                   dict(app, COURIER_CLIENT_FIND="notfound")),
        DoctorCase("totals to write", ["-globalstats", "-", "60", "Games", "Ratio"], 0,
                   ['statistic "Games": an integer statistic;', 'statistic "Ratio": a float statistic;',
                    "days of history:", '"60": courier asks for the totals with 60 days'], app),
        DoctorCase("achievements to list", ["-achievements", "-", "ACH_WON", "Games"], 1,
                   ["answer file: - (standard output)", 'achievement "ACH_WON": known, unlocked',
                    'achievement "Games": not an achievement'], app),
        DoctorCase("another player's names", ["-readuser", "-", "0076561197960265740", "ACH_WON"],
                   0, ["player:", "76561197960265740, a player's id courier takes",
                       'achievement "ACH_WON": known'], app),
        DoctorCase("no player's id", ["-readuser", "-", "0", "ACH_WON"], 1,
                   ["player:", '"0" is no player\'s id']),
    ]


def journal_problems(journal_text, expected, reading_only=False):
    """What is wrong with a run's client journal: a fault line, or other operations."""
    lines = journal_text.splitlines()
    problems = [f"the client journalled: {line}" for line in lines if line.startswith(FAULTS)]
    if not any(line.startswith("CreateInterface ") for line in lines):
        problems.append("the released library never loaded the stand-in client")
    operations = [line for line in lines if line.split(" ")[0] in OPERATIONS]
    if reading_only:
        changing = [line for line in operations if line.split(" ")[0] not in READING]
        if changing:
            problems.append(f"courier-doctor changed the player's data: {changing}")
    elif operations != expected:
        problems.append("operations differ:\n       expected: " + "\n                 ".join(
            expected) + "\n       got:      " + "\n                 ".join(operations))
    return problems


def prepare_folder(case, folder):
    """Makes folder, courier's working directory, hold only the case's files."""
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    for name, content in case.files.items():
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(content)
    if case.icons is not None:
        (folder / "icons").mkdir(exist_ok=True)
    if case.avatars is not None:
        (folder / "avatars").mkdir(exist_ok=True)


def answer_problems(case, folder, stdout):
    """What is wrong with the files after a run: the answer's bytes (folder holds courier's
    working directory, stdout is what it wrote there), a file changed, or one left behind."""
    problems = []
    written = {}
    if case.answer:
        name, expected = case.answer
        written[name] = expected
        got = stdout if name == "-" else (
            (folder / name).read_bytes() if (folder / name).is_file() else None)
        if got != expected:
            problems.append(f"answer in {name}: {got!r}, expected {expected!r}")
    for name, content in case.files.items():
        if name not in written and (folder / name).read_bytes() != content:
            problems.append(f"{name} changed: {(folder / name).read_bytes()!r}")
    if case.icons is not None:
        written["icons"] = None
        problems += icon_problems(case.icons, folder / "icons")
    if case.avatars is not None:
        written["avatars"] = None
        problems += avatar_problems(case.avatars, folder / "avatars")
    left = sorted(set(path.name for path in folder.iterdir()) - set(case.files) - set(written))
    if left:
        problems.append(f"files left in courier's working directory: {left}")
    return problems


def png_pixels(data):
    """The RGBA bytes of an 8-bit RGBA PNG file (its rows unfiltered), with its width and height;
    None for anything else. Written from the PNG format's description, to read courier's files
    without an image library."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    at, chunks = 8, {}
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.setdefault(kind, []).append(data[at + 8:at + 8 + length])
        at += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"][0])
    if (depth, colour, interlace) != (8, 6, 0):
        return None
    raw, stride, rows = zlib.decompress(b"".join(chunks[b"IDAT"])), width * 4, []
    previous = bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up, corner = previous[x], previous[x - 4] if x >= 4 else 0
            if kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - corner), 2, corner))
            predictor = [0, left, up, (left + up) // 2, near[2] if kind == 4 else 0][kind]
            line[x] = (line[x] + predictor) % 256
        rows.append(bytes(line))
        previous = line
    return b"".join(rows), width, height


def icon_pixels(place, unlocked, width, height):
    """The stand-in client's icon of the achievement at place in its state."""
    return b"".join(bytes((x % 256, y % 256, (place * 16 + (128 if unlocked else 0)) % 256,
                           255 - ((x + y) % 2) * 55)) for y in range(height) for x in range(width))


def icon_problems(icons, folder):
    """What is wrong with the icon files in folder: each expected one read back to every pixel,
    and no other file (a part left behind); a folder there is the case's own."""
    problems = []
    present = sorted(path.name for path in folder.iterdir()
                     if not path.is_dir()) if folder.is_dir() else []
    if present != sorted(icons):
        problems.append(f"icon files {present}, expected {sorted(icons)}")
    for name, (place, unlocked, width, height) in icons.items():
        read = png_pixels((folder / name).read_bytes()) if (folder / name).is_file() else None
        if read != (icon_pixels(place, unlocked, width, height), width, height):
            problems.append(f"{name}: not the PNG file of the icon's pixels")
    return problems


def avatar_problems(avatars, folder):
    """The same for the avatar files: the stand-in client's avatar of the user at place p at size
    s is S pixels a side (32, 64, 184), pixel (x, y) R = x, G = y, B = p * 16 + s * 64, A = 255."""
    problems = []
    present = sorted(path.name for path in folder.iterdir()
                     if not path.is_dir()) if folder.is_dir() else []
    if present != sorted(avatars):
        problems.append(f"avatar files {present}, expected {sorted(avatars)}")
    for name, (place, size) in avatars.items():
        side = (32, 64, 184)[size]
        pixels = b"".join(bytes((x % 256, y % 256, (place * 16 + size * 64) % 256, 255))
                          for y in range(side) for x in range(side))
        read = png_pixels((folder / name).read_bytes()) if (folder / name).is_file() else None
        if read != (pixels, side, side):
            problems.append(f"{name}: not the PNG file of the avatar's pixels")
    return problems


def notice_problems(case, notices, shown):
    """notices: whether this courier shows notices; shown: the (caption, text) pairs it showed."""
    expected = [case.notice] if notices and case.notice else []
    return [] if shown == expected else [f"notices {shown}, expected {expected}"]


def report(name, problems):
    print(("FAIL " if problems else "ok   ") + name)
    for problem in problems:
        print("     " + problem)
    return bool(problems)


def doctor_problems(case, status, output, journal_text):
    """What is wrong with a courier-doctor run: its status, a line it should have printed, or an
    operation beyond reading in the client's journal."""
    lines = [" ".join(line.split()) for line in output.splitlines()]
    problems = []
    if status != case.status:
        problems.append(f"status {status}, expected {case.status}")
    missing = [want for want in case.lines if not any(line.startswith(want) for line in lines)]
    if missing:
        problems.append(f"lines {missing} not printed; printed:\n       " + "\n       ".join(lines))
    return problems + journal_problems(journal_text, [], reading_only=True)
