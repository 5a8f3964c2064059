"""courier's client for a game written in Python: one file the game adds to its own code.

    from courier_client import Courier, ending_name

    courier = Courier(secret="the release secret")   # courier beside the game
    status = courier.submit_score(1500, "Highscores")  # waits for courier
    running = courier.unlock_achievement_async("ACH_WIN_ONE_GAME")  # a Future, at once
    if running.done(): print(ending_name(running.result()))   # in a later frame

Every verb is a method of Courier that waits for courier and returns its result, and has a twin
NAME_async that takes the same arguments, starts courier and returns at once a
concurrent.futures.Future of the same result (poll done() each frame, or add_done_callback: the
callback runs on a thread of its own). A status is courier's exit status (ending_name names it),
or -1 when courier could not be started. Numbers a verb would misread are refused before courier
is started (integer_text), by both forms. Courier.session() keeps one courier for the game's
whole run. Run this file without arguments for its command line, which the tests use."""

import ast
import hashlib
import os
import queue
import re
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import Future, wait

# The development build's secret (COURIER_SCORE_CHECK_SECRET). A game passes the one of its
# release courier.exe, set when it is built or by courier-configure.
DEV_SECRET = "dev-secret12"

# The name of each exit status of courier (docs/exit-statuses.md), indexed by the status.
ENDINGS = ["done", "no-interface", "too-few-arguments", "no-platform-library", "not-initialised",
           "check-refused", "no-such-leaderboard", "no-leaderboard-handle", "upload-refused",
           "find-timed-out", "upload-timed-out", "find-failed", "upload-failed",
           "operation-refused", "store-refused", "not-a-finite-number", "stats-not-received",
           "answer-not-written", "batch-unreadable", "batch-line-refused", "stored-values-rejected",
           "store-failed", "store-not-confirmed", "argument-refused", "download-timed-out",
           "download-failed", "overlay-page-unknown", "icon-folder-unusable",
           "icon-not-written", "out-of-memory", "not-a-request", "global-stats-not-received",
           "players-not-counted", "user-stats-not-received"]


def ending_name(status):
    """The name of STATUS for the game's log or its own message: ENDINGS', "not-started" for -1
    (courier could not be started) and 127 (Linux: the loader refused it), else "unknown"."""
    if status in (-1, 127):
        return "not-started"
    return ENDINGS[status] if 0 <= status < len(ENDINGS) else "unknown"


def default_path():
    """Where Courier() looks for courier.exe (courier outside Windows): beside the game's
    executable when the game is frozen (PyInstaller, cx_Freeze and py2exe set sys.frozen; then
    sys.executable is the game), else beside the game's main script, else in the working
    directory. Never beside the Python interpreter of an unfrozen game."""
    program = "courier.exe" if os.name == "nt" else "courier"
    if getattr(sys, "frozen", False):
        return os.path.join(os.path.dirname(os.path.abspath(sys.executable)), program)
    script = getattr(sys.modules.get("__main__"), "__file__", None)
    folder = os.path.dirname(os.path.abspath(script)) if script else os.getcwd()
    return os.path.join(folder, program)


def check_value(text, secret=DEV_SECRET):
    """The MD5 digest of TEXT followed by SECRET, as 32 lower-case hex digits."""
    return hashlib.md5((text + secret).encode("ascii")).hexdigest()


def integer_text(value):
    """VALUE as courier's integer arguments take it (a score, a detail, -stats' value, -indicate's
    CURRENT and MAX, a range bound): the decimal text of a 32-bit integer.

    Raises TypeError for a value that is not an int (a bool, a float, a string) and ValueError
    for an int outside -2147483648..2147483647: courier would read 1.5 as 1 and clamp 2**40."""
    if not isinstance(value, int) or isinstance(value, bool):
        raise TypeError(f"not an integer: {value!r}")
    if not -2147483648 <= value <= 2147483647:
        raise ValueError(f"not a 32-bit integer: {value}")
    return str(value)


def steam_id_text(steam_id):
    """STEAM_ID (a player's id, an int) as courier takes it: its decimal text.

    Raises TypeError for a value that is not an int (a bool, a float, a string) and ValueError
    for an int outside 1..18446744073709551615 (0 is no player)."""
    if not isinstance(steam_id, int) or isinstance(steam_id, bool):
        raise TypeError(f"not a player id: {steam_id!r}")
    if not 1 <= steam_id <= 18446744073709551615:
        raise ValueError(f"not a player id: {steam_id}")
    return str(steam_id)


def _steam_ids(steam_ids, least):
    """The texts of STEAM_IDS, from LEAST to 100 of them (courier refuses more)."""
    texts = [steam_id_text(steam_id) for steam_id in steam_ids]
    if not least <= len(texts) <= 100:
        raise ValueError(f"{len(texts)} player ids: {least} to 100 are taken")
    return texts


AVATAR_SIZES = ("small", "medium", "large")  # 32x32, 64x64 and 184x184 pixels


def path_element(path):
    """PATH as a path element of a command line (-read, -batch, OUT, FOLDER): between double
    quotes when it holds a space. On Windows subprocess quotes an element holding a space itself
    (quotes of ours would reach courier doubled); elsewhere courier joins its arguments with
    single spaces, so the quotes go into the element."""
    return path if os.name == "nt" or " " not in path else '"' + path + '"'


def board_element(leaderboard):
    """LEADERBOARD as a command line's element of -entries and -upload: quoted as a path."""
    return path_element(leaderboard)


def quoted(text):
    """TEXT as courier reads a path or a board name on every system (and in a session's
    request): between double quotes when it holds a space. An upload's check value covers the
    board name so."""
    return '"' + text + '"' if " " in text else text


def _name(escaped):
    """A text as courier's answers write it: \\\\ for a backslash and \\xNN for another byte."""
    return re.sub(r"\\(\\|x[0-9a-f]{2})",
                  lambda found: "\\" if found[1] == "\\" else chr(int(found[1][1:], 16)), escaped)


def _read_values(lines):
    """The dictionary of read_back from the LINES of -read's answer."""
    values = {}
    for line in lines:
        kind, name, *value = line.split(" ")
        if kind == "achievement":
            values[name] = value[0] == "unlocked"
        elif kind == "int":
            values[name] = int(value[0])
        elif kind == "float":
            values[name] = float(value[0])
        elif kind == "unknown":
            values[name] = None
    return values


def _user_values(lines):
    """The dictionary of read_user from the LINES of -readuser's answer."""
    values = {}
    for line in lines:
        kind, name, *value = line.split(" ")
        if kind == "achievement":
            values[name] = {"unlocked": value[0] == "unlocked", "unlock_time": int(value[1])}
        else:
            values.update(_read_values([line]))
    return values


def _number(kind, text):
    """A total or a day of -globalstats' answer: an int, or a float (nan, inf and -inf too)."""
    return int(text) if kind == "int" else float(text)


def _global_stats(lines):
    """The dictionary of read_global_stats from the LINES of -globalstats' answer."""
    stats = {}
    for line in lines:
        part = line.split(" ")
        if part[0] in ("int", "float"):
            stats[part[1]] = {"total": _number(part[0], part[2]), "history": []}
        elif part[0] == "history" and stats.get(part[1]) is not None:
            kind = "int" if isinstance(stats[part[1]]["total"], int) else "float"
            stats[part[1]]["history"] = [_number(kind, day) for day in part[3:]]
        elif part[0] == "unknown":
            stats[part[1]] = None
    return stats


def _avatars(folder, lines):
    """The list of save_avatars from the LINES of -avatars' answer."""
    avatars = []
    for line in lines:
        part = line.split(" ")
        if part[0] == "avatar" and len(part) == 3:
            saved = part[2] not in ("none", "pending", "unwritten")
            avatars.append((int(part[1]), os.path.join(folder, part[2]) if saved else part[2]))
    return avatars


def _players(lines):
    """The count of count_players from the LINES of -players' answer, or None."""
    found = [int(line.split(" ")[1]) for line in lines if line.startswith("players ")]
    return found[-1] if found else None


def _board(lines):
    """The board of download_entries from the LINES of -entries' answer, or None."""
    board = None
    for line in lines:
        part = line.split(" ")
        if part[0] == "board":
            board = {"count": int(part[1]), "sort": part[2], "display": part[3], "entries": []}
        elif part[0] == "entry" and board is not None:
            details = int(part[5])
            name = " ".join(part[7 + details:]) if part[6 + details] == "name" else None
            board["entries"].append({
                "rank": int(part[1]), "score": int(part[2]), "steam_id": int(part[3]),
                "me": part[4] == "me", "details": [int(value) for value in part[6:6 + details]],
                "name": None if name is None else _name(name)})
    return board


def _upload(lines):
    """The result of upload_score from the LINES of -upload's answer, or None."""
    result = None
    for line in lines:
        part = line.split(" ")
        if part[0] == "upload":
            result = {"changed": part[1] == "changed", "score": int(part[2]),
                      "rank": int(part[3]), "previous_rank": int(part[4])}
    return result


def _achievements(lines):
    """The dictionary of list_achievements from the LINES of -achievements' answer."""
    achievements = {}
    for line in lines:
        part = line.split(" ", 2)
        if part[0] == "achievement":
            state, unlock_time, hidden, percent = part[2].split(" ")
            achievements[part[1]] = {
                "unlocked": state == "unlocked", "unlock_time": int(unlock_time),
                "hidden": hidden == "hidden",
                "percent": None if percent == "unknown" else float(percent),
                "title": "", "description": ""}
        elif part[0] in ("title", "description") and achievements.get(part[1]) is not None:
            achievements[part[1]][part[0]] = _name(part[2])
        elif part[0] == "unknown":
            achievements[part[1]] = None
    return achievements


def _icons(folder, lines):
    """The dictionary of save_icons from the LINES of -icons' answer."""
    icons = {}
    for line in lines:
        part = line.split(" ")
        if part[0] == "icon":
            saved = part[2] not in ("none", "pending", "unwritten")
            icons[part[1]] = os.path.join(folder, part[2]) if saved else part[2]
        elif part[0] == "unknown":
            icons[part[1]] = "unknown"
    return icons


def player_rank(board):
    """The player's global rank on a downloaded BOARD, or None when the player has no entry."""
    return next((entry["rank"] for entry in board["entries"] if entry["me"]), None)


def board_table(board):
    """The lines of a table of a downloaded BOARD (such as its top 10), for the game to show: rank,
    score and name (? when unknown), the player's own line marked with <."""
    return [f"{entry['rank']:4} {entry['score']:11} "
            f"{'?' if entry['name'] is None else entry['name']}{' <' if entry['me'] else ''}"
            for entry in board["entries"]]


def daily_board():
    """The name of today's board (UTC), for a game with a board a day: upload to it and download it
    with how="create:descending:numeric", and the first score of the day makes it."""
    return time.strftime("Daily_%Y%m%d", time.gmtime())


class _Run:
    """What a verb starts courier with: ARGUMENTS (an answer file's path element goes after the
    verb when ANSWER), a BATCH file's text, and PARSE(status, lines) making the result (the
    status alone without it)."""

    def __init__(self, arguments, parse=None, answer=False, batch=None):
        self.arguments, self.parse, self.answer, self.batch = arguments, parse, answer, batch


_VERBS = []


def _verb(plan):
    """Makes the blocking method of the verb whose _Run PLAN gives; Courier gets its _async twin."""
    def blocking(self, *args, **kwargs):
        return self._start(plan(self, *args, **kwargs)).result()
    blocking.__name__, blocking.__doc__, blocking.plan = plan.__name__, plan.__doc__, plan
    _VERBS.append(plan.__name__)
    return blocking


class Courier:
    """courier at PATH (default_path() by default), its scores checked with SECRET (the one of
    the game's release courier.exe; DEV_SECRET is the development build's). Each verb method
    waits; its twin NAME_async returns a Future of the same result at once. Runs that are not
    waited for may reach the platform in another order than they were started in: when order
    matters, wait for each (or its Future), or send the operations in one batch."""

    def __init__(self, path=None, secret=DEV_SECRET):
        self.path = path if path is not None else default_path()
        self.secret = secret

    @_verb
    def unlock_achievement(self, name):
        """Unlocks the achievement NAME. Returns courier's status (13: no such achievement)."""
        return _Run(["-achv", name])

    @_verb
    def set_stat(self, name, value):
        """Sets the integer statistic NAME to VALUE (integer_text). Returns courier's status."""
        return _Run(["-stats", name, integer_text(value)])

    @_verb
    def set_float_stat(self, name, value):
        """Sets the float statistic NAME to VALUE. repr() writes the number as courier reads it,
        whatever the player's locale. Returns courier's status (15: not a finite number)."""
        return _Run(["-statf", name, repr(float(value))])

    @_verb
    def clear_all(self):
        """Resets all statistics and achievements of the player (-clear). Returns the status."""
        return _Run(["-clear"])

    @_verb
    def indicate_progress(self, name, current, maximum):
        """Shows the progress CURRENT of MAXIMUM towards the achievement NAME. Returns the
        status."""
        return _Run(["-indicate", name, integer_text(current), integer_text(maximum)])

    @_verb
    def submit_score(self, score, leaderboard):
        """Submits SCORE to LEADERBOARD (keep-best); with notices on, courier ends once the
        player has closed its notice. Returns courier's status."""
        text = integer_text(score)
        return _Run(["-score", text, leaderboard, check_value(text, self.secret)])

    @_verb
    def show_leaderboards(self):
        """Opens the configured leaderboards page in the overlay. Returns courier's status."""
        return _Run(["-showleaderboards"])

    @_verb
    def read_back(self, names=()):
        """Reads the player's achievements and statistics NAMES (none: every achievement).
        Returns (status, values): on status 0 a dictionary from each name to True or False (an
        achievement unlocked or not), an int or a float (a statistic) or None (a name the
        platform does not know); else {}."""
        return _Run(["-read", *names], lambda status, lines: (
            status, _read_values(lines) if status == 0 else {}), answer=True)

    @_verb
    def reset_stats(self):
        """Resets the player's statistics and keeps the achievements (-resetstats; in a batch,
        the line "-resetstats"). Returns courier's status."""
        return _Run(["-resetstats"])

    @_verb
    def send_batch(self, operations):
        """Carries out OPERATIONS (lines such as "-achv ACH_WIN_ONE_GAME" or
        "-stats NumGames " + integer_text(games)) in one run, in order, with one store at the
        end. Returns courier's status."""
        return _Run(["-batch"], batch="".join(operation + "\n" for operation in operations))

    @_verb
    def download_entries(self, leaderboard, kind, first=None, last=None, how="find"):
        """Downloads entries of LEADERBOARD. KIND "global" with FIRST and LAST (ranks 1 and 10 for
        a top 10), "around" with FIRST and LAST (-4 and 5: four entries before the player's,
        five after it), or "friends" (no numbers). HOW is "find" (the board must exist) or
        "create:SORT:DISPLAY" (made when the game has none of that name, such as a daily board:
        "create:descending:numeric").

        Returns (status, board): on status 0 a dictionary of "count", "sort", "display" and
        "entries", in the platform's order, each a dictionary of "rank", "score", "steam_id",
        "me" (the player's own), "details" (ints) and "name" (None when the platform did not
        know it in time); else None. Status 0 without an answer (a courier older than 1.3.0)
        is -1."""
        numbers = [] if kind == "friends" else [integer_text(first), integer_text(last)]
        return _Run(["-entries", board_element(leaderboard), how, kind, *numbers],
                    _answered(_board), answer=True)

    @_verb
    def upload_score(self, score, leaderboard, force=False, details=(), how="find"):
        """Uploads SCORE to LEADERBOARD with up to 64 DETAILS (ints kept beside the score),
        without a notice. FORCE replaces the player's score even by a worse one; otherwise the
        platform keeps the best. HOW as for download_entries.

        Returns (status, result): on status 0 a dictionary of "changed" (whether the board took
        the score), "score", "rank" (the player's global rank now) and "previous_rank" (0 when
        the player had none); else None. Raises ValueError for more than 64 details."""
        if len(details) > 64:
            raise ValueError(f"more than 64 details: {len(details)}")
        texts = [integer_text(score), quoted(leaderboard), how, "force" if force else "best",
                 *(integer_text(detail) for detail in details)]
        # The check value covers the score, the board, how it is found, the method and every detail.
        check = check_value(" ".join(texts), self.secret)
        return _Run(["-upload", texts[0], board_element(leaderboard), *texts[2:4], check,
                     *texts[4:]], _answered(_upload), answer=True)

    @_verb
    def download_user_entries(self, leaderboard, steam_ids, how="find"):
        """Downloads the entries of the players STEAM_IDS (1 to 100 ints, steam_id_text) on
        LEADERBOARD: answered as download_entries (a player without an entry has none). HOW as
        for download_entries."""
        return _Run(["-entries", board_element(leaderboard), how, "users",
                     *_steam_ids(steam_ids, 1)], _answered(_board), answer=True)

    @_verb
    def count_players(self):
        """The number of players in the game now. Returns (status, count): on status 0 an int;
        else None (32: the platform did not count them)."""
        return _Run(["-players"], _answered(_players), answer=True)

    @_verb
    def read_global_stats(self, days, names):
        """The totals over every player of the statistics NAMES (at least one), and when DAYS
        (0 to 60) is not 0, their totals of up to DAYS last days. Returns (status, stats): on
        status 0 a dictionary from each name to None (no global statistic of that name) or a
        dictionary of "total" (an int or a float) and "history" (the days the platform has, today
        first); else {} (31: the platform did not send them)."""
        if not isinstance(days, int) or isinstance(days, bool):
            raise TypeError(f"not a number of days: {days!r}")
        if not 0 <= days <= 60:
            raise ValueError(f"not 0 to 60 days: {days}")
        if not names:
            raise ValueError("no statistic named")
        return _Run(["-globalstats", str(days), *names], lambda status, lines: (
            status, _global_stats(lines) if status == 0 else {}), answer=True)

    @_verb
    def read_user(self, steam_id, names=()):
        """Reads another player's achievements and statistics NAMES (none: every achievement of
        the game), as read_back reads the player's own. Returns (status, values): on status 0 a
        dictionary from each name to a dictionary of "unlocked" and "unlock_time" (Unix seconds,
        0 when locked: an achievement), an int or a float (a statistic; a name that is both
        gives its statistic's value) or None (a name the platform does not know); else {} (33:
        the platform did not send them, as for a player who keeps them private)."""
        return _Run(["-readuser", steam_id_text(steam_id), *names], lambda status, lines: (
            status, _user_values(lines) if status == 0 else {}), answer=True)

    @_verb
    def save_avatars(self, folder, size, steam_ids=()):
        """Saves the avatars of the players STEAM_IDS (up to 100 ints, steam_id_text; none: the
        player's own) at SIZE ("small", "medium" or "large") as PNG files in FOLDER, a folder that
        exists. Returns (status, avatars): on status 0 or 28 (a file not written) a list with one
        (steam_id, outcome) pair per id asked for, in order: the path of its file, or "none" (no
        avatar), "pending" (not loaded in time: try again later) or "unwritten"; else []."""
        if size not in AVATAR_SIZES:
            raise ValueError(f"not an avatar size: {size!r}")
        return _Run(["-avatars", path_element(folder), size, *_steam_ids(steam_ids, 0)],
                    _answered(lambda lines: _avatars(folder, lines)), answer=True)

    @_verb
    def clear_achievement(self, name):
        """Takes the achievement NAME back (meant for testing). Returns courier's status (13: no
        achievement of that name)."""
        return _Run(["-clearachv", name])

    @_verb
    def open_overlay(self, page):
        """Opens the overlay at PAGE: "Friends", "Community", "Players", "Settings",
        "OfficialGameGroup", "Stats" or "Achievements". Returns courier's status (26: a page the
        platform does not name)."""
        return _Run(["-overlay", page])

    @_verb
    def list_achievements(self, names=()):
        """What the platform says of the achievements NAMES (none: every achievement of the
        game). Returns (status, achievements): on status 0 a dictionary from each name, in the
        answer's order, to None (a name the platform does not know) or a dictionary of
        "unlocked", "unlock_time" (Unix seconds; 0 when locked or unknown), "hidden", "percent"
        (the share of players who have it, 0 to 100, or None) "title" and "description"."""
        return _Run(["-achievements", *names], _answered(_achievements, bool(names)),
                    answer=True)

    @_verb
    def save_icons(self, folder, names=()):
        """Saves the icons of the achievements NAMES (none: every one), as the player's state
        shows them, as PNG files in FOLDER, a folder that exists. Returns (status, icons): on
        status 0 or 28 (a file not written) a dictionary from each name to the path of its
        file, or "none" (no icon), "pending" (not sent yet: try again later), "unwritten" or
        "unknown" (no achievement of the game); else {}."""
        return _Run(["-icons", path_element(folder), *names],
                    _answered(lambda lines: _icons(folder, lines), bool(names)), answer=True)

    def session(self):
        """A CourierSession with this courier: one courier for the game's whole run."""
        return CourierSession(self.path)

    def _start(self, run):
        """Starts courier for RUN; a Future of its result, already done when it could not be
        started."""
        future, files = Future(), []
        arguments = list(run.arguments)
        try:
            if run.batch is not None:
                handle, batch = tempfile.mkstemp(suffix=".txt")
                files.append(batch)
                with os.fdopen(handle, "w", encoding="utf-8") as text:
                    text.write(run.batch)
                arguments.append(path_element(batch))
            if run.answer:
                handle, answer = tempfile.mkstemp(suffix=".txt")
                os.close(handle)
                files.append(answer)
                arguments.insert(1, path_element(answer))
            courier = subprocess.Popen([self.path, *arguments], stdin=subprocess.DEVNULL)
        except OSError:
            _remove(files)
            future.set_result(run.parse(-1, []) if run.parse else -1)
            return future
        threading.Thread(target=self._finish, args=(courier, run, files, future),
                         daemon=True).start()
        return future

    @staticmethod
    def _finish(courier, run, files, future):
        status, lines = courier.wait(), []
        try:
            # 28 (-icons, -avatars: a file not written) comes with the whole answer too.
            if run.answer and status in (0, 28):
                # Only LF ends a line: a name may hold characters that splitlines() splits at.
                with open(files[-1], encoding="utf-8", errors="replace", newline="") as text:
                    lines = text.read().split("\n")[:-1]
        except OSError:
            pass
        finally:
            _remove(files)
        future.set_result(run.parse(status, lines) if run.parse else status)


def _answered(parse, named=True):
    """PARSE(lines) as a _Run's parse: status 0 without an answer (a courier older than 1.3.0
    ends with 0 and writes none; NAMED: none asked for is an empty answer) is -1."""
    def result(status, lines):
        found = parse(lines)
        return (-1 if status == 0 and not lines and named else status), found
    return result


def _remove(files):
    for name in files:
        try:
            os.remove(name)
        except OSError:
            pass


def _async_twin(plan):
    def later(self, *args, **kwargs):
        return self._start(plan(self, *args, **kwargs))
    later.__name__ = plan.__name__ + "_async"
    later.__doc__ = (f"As {plan.__name__}(), but starts courier and returns at once a Future of "
                     "its result.")
    return later


for _verb_name in _VERBS:
    setattr(Courier, _verb_name + "_async", _async_twin(getattr(Courier, _verb_name).plan))


class CourierSession:
    """One courier for the game's whole run (courier -session): requests go to it as lines and
    come back by their ids, with no process started for each. Nothing here blocks the game's
    loop: each request returns a concurrent.futures.Future, which the game polls with done() each
    frame (or gives add_done_callback a function, called on the session's reader thread), and
    events wait in a queue for poll_events(). When courier ends, or could not be started, every
    request still waiting, and every later one, completes with status -1 and no data. PATH is
    courier's (default_path() by default; Courier.session() passes its own)."""

    def __init__(self, path=None):
        self.ready = Future()  # courier's version once it is ready; None if it ended before
        self.ended = Future()  # courier's exit status once it has ended; -1 if it did not start
        self._events = queue.SimpleQueue()
        self._lock = threading.Lock()  # over _pending, _next_id and ended
        self._writing = threading.Lock()  # over courier's input
        self._pending = {}  # id: (Future, the data lines so far)
        self._next_id = 1
        try:
            self._courier = subprocess.Popen(
                [path if path is not None else default_path(), "-session"],
                stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        except OSError:
            self._courier = None
            self._finish(-1)
            return
        threading.Thread(target=self._read, daemon=True).start()

    def request(self, *elements):
        """Sends the request ELEMENTS (a verb and its elements, as on a command line, but a path
        with spaces between double quotes on every system; or "store" or "end"). The Future gives
        (status, data): courier's status for it (-1: courier is not running) and its data lines
        (what a verb answers for the OUT "-")."""
        future = Future()
        with self._lock:
            request_id = str(self._next_id)
            self._next_id += 1
            if self._courier is None or self.ended.done():
                future.set_result((-1, []))
                return future
            self._pending[request_id] = (future, [])
        with self._writing:
            try:
                self._courier.stdin.write(f"{request_id} {' '.join(elements)}\n".encode())
                self._courier.stdin.flush()
                return future
            except (OSError, ValueError):  # courier has ended, or its input was closed
                pass
        with self._lock:  # unless courier's end has completed it meanwhile
            waiting = self._pending.pop(request_id, None)
        if waiting is not None:
            future.set_result((-1, []))
        return future

    def unlock_achievement(self, name):
        return self.request("-achv", name)

    def set_stat(self, name, value):
        """Sets the integer statistic NAME; raises as integer_text, sending nothing."""
        return self.request("-stats", name, integer_text(value))

    def read_back(self, names):
        """As read_back(): the Future gives (status, a dictionary from each name to its value)."""
        values = Future()

        def parse(done):
            status, data = done.result()
            values.set_result((status, _read_values(data) if status == 0 else {}))
        self.request("-read", "-", *names).add_done_callback(parse)
        return values

    def show_leaderboards(self):
        return self.request("-showleaderboards")

    def _parsed(self, parse, *elements):
        """The request ELEMENTS (the OUT "-" after the verb); a Future of (status, PARSE(data))."""
        result = Future()
        self.request(elements[0], "-", *elements[1:]).add_done_callback(
            lambda done: result.set_result(parse(*done.result())))
        return result

    def reset_stats(self):
        return self.request("-resetstats")

    def download_user_entries(self, leaderboard, steam_ids, how="find"):
        """As download_user_entries(): the Future gives (status, board)."""
        return self._parsed(_answered(_board), "-entries", quoted(leaderboard), how, "users",
                            *_steam_ids(steam_ids, 1))

    def count_players(self):
        """As count_players(): the Future gives (status, count)."""
        return self._parsed(_answered(_players), "-players")

    def read_global_stats(self, days, names):
        """As read_global_stats(): the Future gives (status, stats)."""
        run = Courier.read_global_stats.plan(None, days, names)
        return self._parsed(run.parse, *run.arguments)

    def read_user(self, steam_id, names=()):
        """As read_user(): the Future gives (status, values)."""
        run = Courier.read_user.plan(None, steam_id, names)
        return self._parsed(run.parse, *run.arguments)

    def save_avatars(self, folder, size, steam_ids=()):
        """As save_avatars(): the Future gives (status, avatars)."""
        run = Courier.save_avatars.plan(None, folder, size, steam_ids)
        return self._parsed(run.parse, run.arguments[0], quoted(folder), *run.arguments[2:])

    def store(self):
        """Stores the statistics now (at a level's end: the platform wants stores "on the order
        of minutes"); the platform's answer also comes as the event ("stored", STATUS)."""
        return self.request("store")

    def poll_events(self):
        """The events that came since the last call, in order: ("stored", STATUS),
        ("achievement", NAME, CURRENT, MAX) and ("overlay", "shown" or "hidden")."""
        events = []
        while True:
            try:
                events.append(self._events.get_nowait())
            except queue.Empty:
                return events

    def end(self):
        """Ends the session: courier stores what is pending and ends. Returns self.ended, whose
        result(timeout=...) the game may wait for as it quits."""
        self.request("end")
        self.close()
        return self.ended

    def close(self):
        """Closes courier's input without waiting: courier stores what is pending and ends."""
        with self._writing:
            try:
                if self._courier is not None:
                    self._courier.stdin.close()
            except OSError:
                pass

    def _read(self):
        try:
            for raw in self._courier.stdout:
                kind, _, rest = raw.decode("utf-8", "replace").rstrip("\r\n").partition(" ")
                if kind == "ready" and not self.ready.done():
                    self.ready.set_result(rest)
                elif kind == "event":
                    self._events.put(_session_event(rest.split(" ")))
                elif kind in ("data", "done"):
                    request_id, _, text = rest.partition(" ")
                    with self._lock:
                        waiting = (self._pending.pop(request_id, None) if kind == "done"
                                   else self._pending.get(request_id))
                    if waiting is not None and kind == "data":
                        waiting[1].append(text)
                    elif waiting is not None:
                        waiting[0].set_result((int(text) if text.isdigit() else -1, waiting[1]))
        finally:
            self._finish(self._courier.wait())

    def _finish(self, status):
        with self._lock:
            waiting, self._pending = self._pending, {}
            self.ended.set_result(status)
        if not self.ready.done():
            self.ready.set_result(None)
        for future, _ in waiting.values():
            future.set_result((-1, []))


def _session_event(field):
    """An event line's fields as poll_events() gives them: numbers as ints, a name unescaped."""
    try:
        if field[0] == "stored":
            return "stored", int(field[1])
        if field[0] == "achievement":
            return "achievement", _name(field[1]), int(field[2]), int(field[3])
    except (IndexError, ValueError):
        pass
    return tuple(field)


def literal(text):
    """A number of the command line as a game may hold it: a Python literal (1500, 1.5,
    True, '12'), or nan or inf."""
    try:
        return ast.literal_eval(text)
    except (ValueError, SyntaxError):
        return float(text)


def run_session(courier, whole, achievement, statistic, value):
    """The session subcommands of main(): one session as a game's run has it."""
    try:
        number = literal(value)
        integer_text(number)
    except (TypeError, ValueError) as refusal:
        print(f"refused: {refusal}")
        return 2
    session = courier.session()
    print("ready" if session.ready.result() is not None else "not ready")

    def show(what, future):
        status, answer = future.result()
        print(f"{what}: {status} {ending_name(status)}")
        for event in session.poll_events():
            print("event", *event)
        return status, answer

    show(f"-achv {achievement}", session.unlock_achievement(achievement))
    show(f"-stats {statistic} {number}", session.set_stat(statistic, number))
    if whole:
        show("store", session.store())
        _, values = show(f"-read - {achievement} {statistic}",
                         session.read_back([achievement, statistic]))
        for name in (achievement, statistic):
            found = values.get(name, "missing")
            print(name, "unknown" if found is None else str(found).lower())
        show("-showleaderboards", session.show_leaderboards())
        session.end()
    else:
        session.close()
    if not wait([session.ended], timeout=10).done:
        print("still running")
        return 1
    for event in session.poll_events():
        print("event", *event)
    print("ended", session.ended.result(), ending_name(session.ended.result()))
    return 0 if session.ended.result() == 0 else 1


def main(args):
    """The module's own command line, for trying it and for the tests:

        courier_client.py [COURIER_PATH] achv NAME        starts courier, does not wait for it
        courier_client.py [COURIER_PATH] statf NAME VALUE  the same
        courier_client.py [COURIER_PATH] score SCORE LEADERBOARD   prints the status and its ending
        courier_client.py [COURIER_PATH] read [NAME...]            the same, then NAME VALUE lines
        courier_client.py [COURIER_PATH] batch [OPERATION...]      prints the status and its ending
        courier_client.py [COURIER_PATH] entries LEADERBOARD HOW KIND [FIRST LAST]
        courier_client.py [COURIER_PATH] upload SCORE LEADERBOARD HOW best|force [DETAIL...]
        courier_client.py [COURIER_PATH] clearachv|overlay|stats|indicate|clear|showleaderboards
                                         [ARGUMENT...]   prints the status and its ending
        courier_client.py [COURIER_PATH] achievements [NAME...]
        courier_client.py [COURIER_PATH] icons FOLDER [NAME...]
        courier_client.py [COURIER_PATH] avatars FOLDER SIZE [STEAM_ID...]
        courier_client.py [COURIER_PATH] entries LEADERBOARD HOW users STEAM_ID...
        courier_client.py [COURIER_PATH] players|resetstats
        courier_client.py [COURIER_PATH] globalstats DAYS NAME...
        courier_client.py [COURIER_PATH] readuser STEAM_ID [NAME...]
        courier_client.py [COURIER_PATH] session-others STEAM_ID BOARD DAYS STATISTIC
        courier_client.py [COURIER_PATH] session ACHIEVEMENT STATISTIC VALUE
        courier_client.py [COURIER_PATH] session-closed ACHIEVEMENT STATISTIC VALUE
        courier_client.py daily                                    prints today's board's name
        courier_client.py check SCORE_TEXT                         prints the check value

    STEAM_ID and DAYS are literals too.
    SCORE is a Python literal (1500, but also 1.5, True or '12', as a game's value may be), or nan
    or inf; a value the module refuses prints "refused: " and why, and ends with status 2. read
    prints each value as true or false (an achievement), a number, or unknown; batch takes each
    operation as one argument ("-stats NumGames 12"). entries prints the status and its ending,
    then, on status 0, the board line, one line per entry (its details joined by commas, or -, and
    its name as the hex digits of its UTF-8 bytes, or unknown), the player's rank (or none) and the
    table; upload prints the status and its ending, then the platform's answer. achievements prints
    the status and its ending, then one line per name: unknown, or its state, unlock time, hidden
    or visible, the share with two decimals (or unknown), and the title and the description as the
    hex digits of their UTF-8 bytes (- when empty); icons prints the status and its ending, then
    one line per name: its icon file's path, or none, pending, unwritten or unknown; avatars the
    status and its ending, then one line per id asked for: the id and its file's path, or none,
    pending or unwritten; entries ... users prints as entries; players the status and its ending,
    then "players COUNT" on status 0; globalstats the status and its ending, then one line per
    name: unknown, or int or float, the total and the days (joined by commas, or -); readuser
    the status and its ending, then one line per name (every achievement without names):
    unlocked or locked and the unlock time, the value, or unknown; session-others asks a session
    for the number of players, STEAM_ID's entry on BOARD, DAYS days of STATISTIC's global totals
    and STEAM_ID's STATISTIC, printing each request's status and ending and its answer (as the
    commands above), then ends the session and prints "ended" as session does. session runs
    one session as a game's run has it: unlocks ACHIEVEMENT, sets STATISTIC to VALUE, stores,
    reads both back, shows the leaderboards and ends, printing "ready" (or "not ready"), each
    request and its status and ending, the events that came before its reply, the values read
    (as read prints them) and last "ended" and courier's exit status and its ending;
    session-closed unlocks and sets, then closes courier's input without "end" and waits for
    courier to end. FIRST, LAST, DETAIL and VALUE are literals as SCORE is. COURIER_PATH
    defaults to default_path(). The environment variable COURIER_SCORE_CHECK_SECRET replaces
    the development secret, so that the tests can match a courier built with another one; a
    game passes its secret to Courier and reads no environment."""
    path = None
    if args and args[0] not in _COMMANDS:
        path = args.pop(0)
    courier = Courier(path, os.environ.get("COURIER_SCORE_CHECK_SECRET", DEV_SECRET))
    try:
        return _command(courier, args)
    except (TypeError, ValueError) as refusal:
        print(f"refused: {refusal}")
        return 2


_COMMANDS = ("achv", "statf", "score", "read", "batch", "entries", "upload", "clearachv",
             "overlay", "stats", "indicate", "clear", "showleaderboards", "achievements", "icons",
             "session", "session-closed", "daily", "check", "avatars", "players", "resetstats",
             "globalstats", "readuser", "session-others")
# The commands that print courier's status alone: the method and how many arguments it takes.
_STATUS_COMMANDS = {"clearachv": ("clear_achievement", 1), "overlay": ("open_overlay", 1),
                    "stats": ("set_stat", 2), "indicate": ("indicate_progress", 3),
                    "clear": ("clear_all", 0), "showleaderboards": ("show_leaderboards", 0),
                    "resetstats": ("reset_stats", 0)}


def _shown(status):
    print(status, ending_name(status))
    return 0 if status == 0 else 1


def _shown_board(status, board):
    if board is None:
        return _shown(status)
    print(status, ending_name(status))
    print("board", board["count"], board["sort"], board["display"])
    for entry in board["entries"]:
        name = "unknown" if entry["name"] is None else "name " + entry["name"].encode().hex()
        print("entry", entry["rank"], entry["score"], entry["steam_id"],
              "me" if entry["me"] else "other", ",".join(map(str, entry["details"])) or "-", name)
    rank = player_rank(board)
    print("rank", "none" if rank is None else rank)
    for line in board_table(board):
        print(line)
    return 0 if status == 0 else 1


def _show_players(status, count):
    print(status, ending_name(status))
    if count is not None:
        print("players", count)


def _show_global_stats(status, stats, names):
    print(status, ending_name(status))
    for name in names if status == 0 else ():
        found = stats.get(name, "missing")
        if not isinstance(found, dict):
            print(name, "unknown" if found is None else found)
            continue
        kind = "int" if isinstance(found["total"], int) else "float"
        print(name, kind, found["total"], ",".join(map(str, found["history"])) or "-")


def _show_user_values(status, values, names):
    print(status, ending_name(status))
    for name in names or values:
        value = values.get(name, "missing")
        if isinstance(value, dict):
            value = f"{'unlocked' if value['unlocked'] else 'locked'} {value['unlock_time']}"
        print(name, "unknown" if value is None else value)


def run_others_session(courier, steam_id, leaderboard, days, statistic):
    """The session-others subcommand of main(): other players' answers in one session."""
    session = courier.session()
    print("ready" if session.ready.result() is not None else "not ready")
    status, count = session.count_players().result()
    _show_players(status, count)
    _shown_board(*session.download_user_entries(leaderboard, [steam_id]).result())
    status, stats = session.read_global_stats(days, [statistic]).result()
    _show_global_stats(status, stats, [statistic])
    status, values = session.read_user(steam_id, [statistic]).result()
    _show_user_values(status, values, [statistic])
    session.end()
    if not wait([session.ended], timeout=10).done:
        print("still running")
        return 1
    print("ended", session.ended.result(), ending_name(session.ended.result()))
    return 0 if session.ended.result() == 0 else 1


def _command(courier, args):
    command, rest = (args[0], args[1:]) if args else ("", [])
    if command in ("achv", "statf") and len(rest) == 1 + (command == "statf"):
        # Started, not waited for: only a courier that could not be started is told here.
        running = (courier.unlock_achievement_async(rest[0]) if command == "achv"
                   else courier.set_float_stat_async(rest[0], float(rest[1])))
        return 1 if running.done() and running.result() == -1 else 0
    if command == "score" and len(rest) == 2:
        return _shown(courier.submit_score(literal(rest[0]), rest[1]))
    if command in _STATUS_COMMANDS and len(rest) == _STATUS_COMMANDS[command][1]:
        method = getattr(courier, _STATUS_COMMANDS[command][0])
        numbers = rest[1:] if command in ("stats", "indicate") else []
        return _shown(method(*rest[:len(rest) - len(numbers)], *map(literal, numbers)))
    if command == "entries" and len(rest) >= 3 and rest[2] == "users":
        return _shown_board(*courier.download_user_entries(rest[0], [literal(steam_id) for
                                                                     steam_id in rest[3:]],
                                                           rest[1]))
    if command == "entries" and len(rest) in (3, 5):
        return _shown_board(*courier.download_entries(rest[0], rest[2], *map(literal, rest[3:]),
                                                      how=rest[1]))
    if command == "avatars" and len(rest) >= 2:
        status, avatars = courier.save_avatars(rest[0], rest[1], [literal(steam_id) for
                                                                  steam_id in rest[2:]])
        print(status, ending_name(status))
        for steam_id, outcome in avatars:
            print(steam_id, outcome)
        return 0 if status == 0 else 1
    if command == "players" and not rest:
        status, count = courier.count_players()
        _show_players(status, count)
        return 0 if status == 0 else 1
    if command == "globalstats" and rest:
        status, stats = courier.read_global_stats(literal(rest[0]), rest[1:])
        _show_global_stats(status, stats, rest[1:])
        return 0 if status == 0 else 1
    if command == "readuser" and rest:
        status, values = courier.read_user(literal(rest[0]), rest[1:])
        _show_user_values(status, values, rest[1:])
        return 0 if status == 0 else 1
    if command == "session-others" and len(rest) == 4:
        return run_others_session(courier, literal(rest[0]), rest[1], literal(rest[2]), rest[3])
    if command == "upload" and len(rest) >= 4 and rest[3] in ("best", "force"):
        status, result = courier.upload_score(literal(rest[0]), rest[1], rest[3] == "force",
                                              [literal(detail) for detail in rest[4:]], rest[2])
        print(status, ending_name(status))
        if result is not None:
            print("upload", "changed" if result["changed"] else "unchanged", result["score"],
                  result["rank"], result["previous_rank"])
        return 0 if status == 0 else 1
    if command == "achievements":
        status, achievements = courier.list_achievements(rest)
        print(status, ending_name(status))
        for name, found in achievements.items():
            if found is None:
                print(name, "unknown")
                continue
            percent = "unknown" if found["percent"] is None else f"{found['percent']:.2f}"
            print(name, "unlocked" if found["unlocked"] else "locked", found["unlock_time"],
                  "hidden" if found["hidden"] else "visible", percent,
                  found["title"].encode().hex() or "-", found["description"].encode().hex() or "-")
        return 0 if status == 0 else 1
    if command == "icons" and rest:
        status, icons = courier.save_icons(rest[0], rest[1:])
        print(status, ending_name(status))
        for name, outcome in icons.items():
            print(name, outcome)
        return 0 if status == 0 else 1
    if command in ("session", "session-closed") and len(rest) == 3:
        return run_session(courier, command == "session", *rest)
    if command == "daily" and not rest:
        print(daily_board())
        return 0
    if command == "read":
        status, values = courier.read_back(rest)
        print(status, ending_name(status))
        for name in rest or values:
            value = values.get(name, "missing")
            print(name, "unknown" if value is None else str(value).lower())
        return 0 if status == 0 else 1
    if command == "batch":
        return _shown(courier.send_batch(rest))
    if command == "check" and len(rest) == 1:
        print(check_value(rest[0], courier.secret))
        return 0
    print("usage: courier_client.py [COURIER_PATH] achv NAME\n"
          "       courier_client.py [COURIER_PATH] statf NAME VALUE\n"
          "       courier_client.py [COURIER_PATH] score SCORE LEADERBOARD\n"
          "       courier_client.py [COURIER_PATH] stats NAME VALUE\n"
          "       courier_client.py [COURIER_PATH] indicate NAME CURRENT MAX\n"
          "       courier_client.py [COURIER_PATH] clear|showleaderboards\n"
          "       courier_client.py [COURIER_PATH] read [NAME...]\n"
          "       courier_client.py [COURIER_PATH] batch [OPERATION...]\n"
          "       courier_client.py [COURIER_PATH] entries LEADERBOARD HOW KIND [FIRST LAST]\n"
          "       courier_client.py [COURIER_PATH] upload SCORE LEADERBOARD HOW best|force "
          "[DETAIL...]\n"
          "       courier_client.py [COURIER_PATH] clearachv NAME\n"
          "       courier_client.py [COURIER_PATH] overlay PAGE\n"
          "       courier_client.py [COURIER_PATH] achievements [NAME...]\n"
          "       courier_client.py [COURIER_PATH] icons FOLDER [NAME...]\n"
          "       courier_client.py [COURIER_PATH] avatars FOLDER SIZE [STEAM_ID...]\n"
          "       courier_client.py [COURIER_PATH] entries LEADERBOARD HOW users STEAM_ID...\n"
          "       courier_client.py [COURIER_PATH] players|resetstats\n"
          "       courier_client.py [COURIER_PATH] globalstats DAYS NAME...\n"
          "       courier_client.py [COURIER_PATH] readuser STEAM_ID [NAME...]\n"
          "       courier_client.py [COURIER_PATH] session-others STEAM_ID BOARD DAYS STATISTIC\n"
          "       courier_client.py [COURIER_PATH] session ACHIEVEMENT STATISTIC VALUE\n"
          "       courier_client.py [COURIER_PATH] session-closed ACHIEVEMENT STATISTIC VALUE\n"
          "       courier_client.py daily\n"
          "       courier_client.py check SCORE_TEXT", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
