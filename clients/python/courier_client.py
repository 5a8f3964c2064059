"""Starting courier.exe from a game written in Python. Run it without arguments for its usage."""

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

# The 12-character secret courier.exe checks scores with (COURIER_SCORE_CHECK_SECRET, set when it
# is built or by courier-configure): dev-secret12 is the development build's. A game ships the one
# of its release courier.exe.
SECRET = "dev-secret12"

# courier.exe (courier outside Windows) beside the game's executable (a frozen game's
# sys.executable is the game itself).
COURIER = os.path.join(os.path.dirname(sys.executable),
                       "courier.exe" if os.name == "nt" else "courier")


def check_value(score_text):
    """The MD5 digest of the score text followed by the secret, as 32 lower-case hex digits."""
    return hashlib.md5((score_text + SECRET).encode("ascii")).hexdigest()


def unlock_achievement(name):
    """Unlocks the achievement NAME without waiting; False if courier could not be started.

    Runs that are not waited for may reach the platform in another order than they were started
    in: when order matters, wait for each run, or send the operations in one batch."""
    try:
        subprocess.Popen([COURIER, "-achv", name])
    except OSError:
        return False
    return True


def integer_text(value):
    """VALUE as courier's integer arguments take it (a score; the value of -stats, CURRENT and MAX
    of -indicate, on a command line or a batch line): the decimal text of a 32-bit integer.

    Raises TypeError for a value that is not an int (a bool, a float, a string) and ValueError
    for an int outside -2147483648..2147483647: courier would read 1.5 as 1 and clamp 2**40, so
    such a value is refused before courier is started."""
    if not isinstance(value, int) or isinstance(value, bool):
        raise TypeError(f"not an integer: {value!r}")
    if not -2147483648 <= value <= 2147483647:
        raise ValueError(f"not a 32-bit integer: {value}")
    return str(value)


def submit_score(score, leaderboard):
    """Submits SCORE and waits until the player has closed courier's notice.

    Returns courier's exit status, or -1 if it could not be started. Raises TypeError or
    ValueError, without starting courier, when SCORE is not a 32-bit integer (integer_text)."""
    text = integer_text(score)
    try:
        return subprocess.run([COURIER, "-score", text, leaderboard, check_value(text)]).returncode
    except OSError:
        return -1


def set_float_stat(name, value):
    """Sets the float statistic NAME to VALUE without waiting (as unlock_achievement: mind the
    order); False if courier could not be started. repr() writes the number as courier reads it,
    whatever the player's locale."""
    try:
        subprocess.Popen([COURIER, "-statf", name, repr(float(value))])
    except OSError:
        return False
    return True


def path_element(path):
    """PATH as the path element of -read and -batch: it may hold spaces when it is between double
    quotes. On Windows subprocess puts an element holding a space between double quotes itself;
    elsewhere courier joins its arguments with single spaces, so the quotes go into the element."""
    return path if os.name == "nt" else '"' + path + '"'


def board_element(leaderboard):
    """LEADERBOARD as -entries and -upload take it: a name that holds a space between double
    quotes, passed as path_element passes a path; any other name as it is."""
    return path_element(leaderboard) if " " in leaderboard else leaderboard


def _board_text(leaderboard):
    """LEADERBOARD as courier reads it, on every system: quoted when it holds a space. The check
    value of an upload covers the name so, quotes and all."""
    return '"' + leaderboard + '"' if " " in leaderboard else leaderboard


def read_back(names):
    """Asks courier for the player's achievements and statistics NAMES and waits for the answer.

    Returns courier's exit status (-1 if it could not be started) and, on status 0, a dictionary
    from each name to True or False (an achievement unlocked or not), an int or a float (a
    statistic's value) or None (a name the platform does not know)."""
    handle, answer = tempfile.mkstemp(suffix=".txt")
    os.close(handle)
    values = {}
    try:
        status = subprocess.run([COURIER, "-read", path_element(answer), *names]).returncode
        if status == 0:
            with open(answer, encoding="utf-8") as lines:
                values = _read_values(lines.read().splitlines())
    except OSError:
        status = -1
    finally:
        os.remove(answer)
    return status, values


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
        else:
            values[name] = None
    return values


def send_batch(operations):
    """Carries out OPERATIONS (lines such as "-achv ACH_WIN_ONE_GAME" or
    "-stats NumGames " + integer_text(games)) in one run of courier, in order, which stores
    statistics once at the end, and waits for it.

    Returns courier's exit status, or -1 if it could not be started."""
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as batch:
        batch.write("".join(operation + "\n" for operation in operations))
    try:
        return subprocess.run([COURIER, "-batch", path_element(batch.name)]).returncode
    except OSError:
        return -1
    finally:
        os.remove(batch.name)


def clear_achievement(name):
    """Takes the achievement NAME back from the player and waits for courier; meant for testing
    (a released game rarely takes an achievement back).

    Returns courier's exit status (13: no achievement of that name), or -1 if it could not be
    started."""
    try:
        return subprocess.run([COURIER, "-clearachv", name]).returncode
    except OSError:
        return -1


def open_overlay(page):
    """Opens the platform's overlay at PAGE, one of the pages it names, spelt so: "Friends",
    "Community", "Players", "Settings", "OfficialGameGroup", "Stats" or "Achievements".

    Waits for courier, which ends as soon as the platform was asked. Returns courier's exit
    status (26: a page the platform does not name), or -1 if it could not be started."""
    try:
        return subprocess.run([COURIER, "-overlay", page]).returncode
    except OSError:
        return -1


def _run_for_answer(arguments):
    """Starts courier with ARGUMENTS, the path element of its answer file inserted first, and
    waits for it. Returns courier's exit status (-1 if it could not be started) and, on status 0
    (or 28), the lines of its answer."""
    handle, answer = tempfile.mkstemp(suffix=".txt")
    os.close(handle)
    try:
        status = subprocess.run([COURIER, arguments[0], path_element(answer),
                                 *arguments[1:]]).returncode
        # 28 (-icons: an icon file not written) comes with the whole answer too.
        if status not in (0, 28):
            return status, []
        # Only LF ends a line: a name may hold other characters that splitlines() would split at.
        with open(answer, encoding="utf-8", errors="replace", newline="") as text:
            return status, text.read().split("\n")[:-1]
    except OSError:
        return -1, []
    finally:
        os.remove(answer)


def _name(escaped):
    """A display name as the answer of -entries writes it: \\\\ for a backslash and \\xNN for a
    control character."""
    return re.sub(r"\\(\\|x[0-9a-f]{2})",
                  lambda found: "\\" if found[1] == "\\" else chr(int(found[1][1:], 16)), escaped)


def download_entries(leaderboard, kind, first=None, last=None, how="find"):
    """Downloads entries of LEADERBOARD and waits for them. KIND "global" with FIRST and LAST (the
    global ranks 1 and 10 for a top 10), "around" with FIRST and LAST (-4 and 5: four entries
    before the player's, five after it), or "friends" (the player's friends, no numbers). HOW is
    "find" (the board must exist) or "create:SORT:DISPLAY" (made when the game has none of that
    name, such as a daily board: "create:descending:numeric").

    Returns courier's exit status (-1 if it could not be started, or wrote no answer: a courier
    older than 1.3.0 ends with 0 and writes none) and, on status 0, the board: a dictionary of its
    entry count ("count"), "sort" and "display" as the platform has them, and "entries", in the
    platform's order, each a dictionary of "rank", "score", "steam_id", "me" (True for the
    player's own), "details" (a list of ints) and "name" (None when the platform did not know it in
    time). An empty board is status 0 with no entries. Raises TypeError or
    ValueError, without starting courier, when FIRST or LAST is not a 32-bit integer."""
    numbers = [] if kind == "friends" else [integer_text(first), integer_text(last)]
    status, lines = _run_for_answer(["-entries", board_element(leaderboard), how, kind, *numbers])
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
    return (-1 if status == 0 and board is None else status), board


def player_rank(board):
    """The player's global rank on a downloaded BOARD, or None when the player has no entry."""
    return next((entry["rank"] for entry in board["entries"] if entry["me"]), None)


def board_table(board):
    """The lines of a table of a downloaded BOARD (such as its top 10), for the game to show: rank,
    score and name (? when unknown), the player's own line marked with <."""
    return [f"{entry['rank']:4} {entry['score']:11} "
            f"{'?' if entry['name'] is None else entry['name']}{' <' if entry['me'] else ''}"
            for entry in board["entries"]]


def upload_score(score, leaderboard, force=False, details=(), how="find"):
    """Uploads SCORE to LEADERBOARD with up to 64 DETAILS (ints the board keeps beside the score)
    and waits for the platform's answer, without a notice. FORCE replaces the player's score
    even by a worse one; otherwise the platform keeps the best. HOW as for download_entries
    ("create:descending:numeric" makes a daily board on its first score).

    Returns courier's exit status (-1 if it could not be started or wrote no answer, as
    download_entries) and, on status 0, a dictionary of "changed" (whether the board took the
    score), "score", "rank" (the player's global rank now) and "previous_rank" (0 when the player
    had none). Raises TypeError or ValueError, without starting courier, when SCORE or a detail is
    not a 32-bit integer, or there are more than 64 details."""
    if len(details) > 64:
        raise ValueError(f"more than 64 details: {len(details)}")
    texts = [integer_text(score), _board_text(leaderboard), how, "force" if force else "best",
             *(integer_text(detail) for detail in details)]
    # The check value covers the score, the board, how it is found, the method and every detail.
    check = check_value(" ".join(texts))
    status, lines = _run_for_answer(["-upload", texts[0], board_element(leaderboard), *texts[2:4],
                                     check, *texts[4:]])
    result = None
    for line in lines:
        part = line.split(" ")
        if part[0] == "upload":
            result = {"changed": part[1] == "changed", "score": int(part[2]),
                      "rank": int(part[3]), "previous_rank": int(part[4])}
    return (-1 if status == 0 and result is None else status), result


def daily_board():
    """The name of today's board (UTC), for a game with a board a day: upload to it and download it
    with how="create:descending:numeric", and the first score of the day makes it."""
    return time.strftime("Daily_%Y%m%d", time.gmtime())


def list_achievements(names=()):
    """Asks courier what the platform says of the achievements NAMES (none: every achievement of
    the game) and waits for the answer.

    Returns courier's exit status (-1 if it could not be started, or wrote no answer: a courier
    older than 1.3.0 ends with 0 and writes none) and, on status 0, a dictionary from each name,
    in the answer's order, to None (a name the platform does not know) or a dictionary of
    "unlocked", "unlock_time" (Unix seconds; 0 when locked, or unlocked before the platform kept
    times), "hidden", "percent" (the share of players who have it, 0 to 100, or None when the
    platform did not give it), "title" and "description" (with the escapes undone)."""
    status, lines = _run_for_answer(["-achievements", *names])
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
    return (-1 if status == 0 and not lines and names else status), achievements


def save_icons(folder, names=()):
    """Saves the icons of the achievements NAMES (none: every achievement of the game), as the
    player's state shows them, as PNG files in FOLDER, a folder that exists, and waits for courier.

    Returns courier's exit status (-1 if it could not be started, or wrote no answer: a courier
    older than 1.3.0 ends with 0 and writes none) and, on status 0 or 28, a dictionary from each
    name, in the answer's order, to the path of its icon's file in FOLDER, or to "none" (it has no
    icon), "pending" (the platform had not sent it yet: try again later), "unwritten" (the file
    could not be written; status 28) or "unknown" (no achievement of the game). A path always ends
    in .png. Run it again after an unlock for the unlocked picture."""
    status, lines = _run_for_answer(["-icons", path_element(folder), *names])
    icons = {}
    for line in lines:
        part = line.split(" ")
        if part[0] == "icon":
            saved = part[2] not in ("none", "pending", "unwritten")
            icons[part[1]] = os.path.join(folder, part[2]) if saved else part[2]
        elif part[0] == "unknown":
            icons[part[1]] = "unknown"
    return (-1 if status == 0 and not lines and names else status), icons


# The name of each exit status of courier (docs/calling-courier.md), for the game's log or to
# choose its own message; -1 is submit_score's "could not be started".
ENDINGS = ["done", "no-interface", "too-few-arguments", "no-platform-library", "not-initialised",
           "check-refused", "no-such-leaderboard", "no-leaderboard-handle", "upload-refused",
           "find-timed-out", "upload-timed-out", "find-failed", "upload-failed",
           "operation-refused", "store-refused", "not-a-finite-number", "stats-not-received",
           "answer-not-written", "batch-unreadable", "batch-line-refused", "stored-values-rejected",
           "store-failed", "store-not-confirmed", "argument-refused", "download-timed-out",
           "download-failed", "overlay-page-unknown", "icon-folder-unusable",
           "icon-not-written", "out-of-memory", "not-a-request"]


def ending_name(status):
    # 127: the system's loader could not start courier (Linux: a library it needs is missing).
    if status in (-1, 127):
        return "not-started"
    return ENDINGS[status] if 0 <= status < len(ENDINGS) else "unknown"


class CourierSession:
    """One courier for the game's whole run (courier -session): requests go to it as lines and
    come back by their ids, with no process started for each. Nothing here blocks the game's
    loop: each request returns a concurrent.futures.Future, which the game polls with done() each
    frame (or gives add_done_callback a function, called on the session's reader thread), and
    events wait in a queue for poll_events(). When courier ends, or could not be started, every
    request still waiting, and every later one, completes with status -1 and no data."""

    def __init__(self):
        self.ready = Future()  # courier's version once it is ready; None if it ended before
        self.ended = Future()  # courier's exit status once it has ended; -1 if it did not start
        self._events = queue.SimpleQueue()
        self._lock = threading.Lock()  # over _pending, _next_id and ended
        self._writing = threading.Lock()  # over courier's input
        self._pending = {}  # id: (Future, the data lines so far)
        self._next_id = 1
        try:
            self._courier = subprocess.Popen([COURIER, "-session"], stdin=subprocess.PIPE,
                                             stdout=subprocess.PIPE)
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
    """A number of the example's command line as a game may hold it: a Python literal (1500, 1.5,
    True, '12'), or nan or inf."""
    try:
        return ast.literal_eval(text)
    except (ValueError, SyntaxError):
        return float(text)


def run_session(whole, achievement, statistic, value):
    """The session subcommands of main(): one session as a game's run has it."""
    try:
        number = literal(value)
        integer_text(number)
    except (TypeError, ValueError) as refusal:
        print(f"refused: {refusal}")
        return 2
    session = CourierSession()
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
    """The example's own command line, for trying the functions above and for the tests:

        courier_client.py [COURIER_PATH] achv NAME
        courier_client.py [COURIER_PATH] statf NAME VALUE
        courier_client.py [COURIER_PATH] score SCORE LEADERBOARD   prints the status and its ending
        courier_client.py [COURIER_PATH] read [NAME...]            the same, then NAME VALUE lines
        courier_client.py [COURIER_PATH] batch [OPERATION...]      prints the status and its ending
        courier_client.py [COURIER_PATH] entries LEADERBOARD HOW KIND [FIRST LAST]
        courier_client.py [COURIER_PATH] upload SCORE LEADERBOARD HOW best|force [DETAIL...]
        courier_client.py [COURIER_PATH] clearachv NAME            prints the status and its ending
        courier_client.py [COURIER_PATH] overlay PAGE              prints the status and its ending
        courier_client.py [COURIER_PATH] achievements [NAME...]
        courier_client.py [COURIER_PATH] icons FOLDER [NAME...]
        courier_client.py [COURIER_PATH] session ACHIEVEMENT STATISTIC VALUE
        courier_client.py [COURIER_PATH] session-closed ACHIEVEMENT STATISTIC VALUE
        courier_client.py daily                                    prints today's board's name
        courier_client.py check SCORE_TEXT                         prints the check value

    SCORE is a Python literal (1500, but also 1.5, True or '12', as a game's value may be), or nan
    or inf; a value submit_score refuses prints "refused: " and why, and ends with status 2. read
    prints each value as true or false (an achievement), a number, or unknown; batch takes each
    operation as one argument ("-stats NumGames 12"). entries prints the status and its ending,
    then, on status 0, the board line, one line per entry (its details joined by commas, or -, and
    its name as the hex digits of its UTF-8 bytes, or unknown), the player's rank (or none) and the
    table; upload prints the status and its ending, then the platform's answer. achievements prints
    the status and its ending, then one line per name: unknown, or its state, unlock time, hidden
    or visible, the share with two decimals (or unknown), and the title and the description as the
    hex digits of their UTF-8 bytes (- when empty); icons prints the status and its ending, then
    one line per name: its icon file's path, or none, pending, unwritten or unknown. session runs
    one session as a game's run has it: unlocks ACHIEVEMENT, sets STATISTIC to VALUE, stores,
    reads both back, shows the leaderboards and ends, printing "ready" (or "not ready"), each
    request and its status and ending, the events that came before its reply, the values read
    (as read prints them) and last "ended" and courier's exit status and its ending;
    session-closed unlocks and sets, then closes courier's input without "end" and waits for
    courier to end. FIRST, LAST, DETAIL and VALUE are literals as SCORE is. COURIER_PATH
    defaults to courier.exe (courier outside Windows) beside the Python executable. The environment variable
    COURIER_SCORE_CHECK_SECRET replaces the development secret, so that the tests can match a
    courier built with another one; a game has its secret built in and reads no environment."""
    global COURIER, SECRET
    if args and args[0] not in ("achv", "statf", "score", "read", "batch", "entries", "upload",
                                "clearachv", "overlay", "achievements", "icons", "session",
                                "session-closed", "daily", "check"):
        COURIER = args.pop(0)
    SECRET = os.environ.get("COURIER_SCORE_CHECK_SECRET", SECRET)
    if len(args) == 2 and args[0] == "achv":
        return 0 if unlock_achievement(args[1]) else 1
    if len(args) == 3 and args[0] == "statf":
        return 0 if set_float_stat(args[1], float(args[2])) else 1
    if len(args) == 3 and args[0] == "score":
        try:
            status = submit_score(literal(args[1]), args[2])
        except (TypeError, ValueError) as refusal:
            print(f"refused: {refusal}")
            return 2
        print(status, ending_name(status))
        return 0 if status == 0 else 1
    if len(args) in (4, 6) and args[0] == "entries":
        try:
            status, board = download_entries(args[1], args[3], *map(literal, args[4:]), how=args[2])
        except (TypeError, ValueError) as refusal:
            print(f"refused: {refusal}")
            return 2
        print(status, ending_name(status))
        if board is not None:
            print("board", board["count"], board["sort"], board["display"])
            for entry in board["entries"]:
                name = ("unknown" if entry["name"] is None
                        else "name " + entry["name"].encode().hex())
                print("entry", entry["rank"], entry["score"], entry["steam_id"],
                      "me" if entry["me"] else "other",
                      ",".join(map(str, entry["details"])) or "-", name)
            rank = player_rank(board)
            print("rank", "none" if rank is None else rank)
            for line in board_table(board):
                print(line)
        return 0 if status == 0 else 1
    if len(args) >= 5 and args[0] == "upload" and args[4] in ("best", "force"):
        try:
            status, result = upload_score(literal(args[1]), args[2], args[4] == "force",
                                          [literal(detail) for detail in args[5:]], args[3])
        except (TypeError, ValueError) as refusal:
            print(f"refused: {refusal}")
            return 2
        print(status, ending_name(status))
        if result is not None:
            print("upload", "changed" if result["changed"] else "unchanged", result["score"],
                  result["rank"], result["previous_rank"])
        return 0 if status == 0 else 1
    if len(args) == 2 and args[0] in ("clearachv", "overlay"):
        status = (clear_achievement if args[0] == "clearachv" else open_overlay)(args[1])
        print(status, ending_name(status))
        return 0 if status == 0 else 1
    if args and args[0] == "achievements":
        status, achievements = list_achievements(args[1:])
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
    if len(args) >= 2 and args[0] == "icons":
        status, icons = save_icons(args[1], args[2:])
        print(status, ending_name(status))
        for name, outcome in icons.items():
            print(name, outcome)
        return 0 if status == 0 else 1
    if len(args) == 4 and args[0] in ("session", "session-closed"):
        return run_session(args[0] == "session", *args[1:])
    if args == ["daily"]:
        print(daily_board())
        return 0
    if args and args[0] == "read":
        status, values = read_back(args[1:])
        print(status, ending_name(status))
        for name in args[1:] or values:
            value = values.get(name, "missing")
            print(name, "unknown" if value is None else str(value).lower())
        return 0 if status == 0 else 1
    if args and args[0] == "batch":
        status = send_batch(args[1:])
        print(status, ending_name(status))
        return 0 if status == 0 else 1
    if len(args) == 2 and args[0] == "check":
        print(check_value(args[1]))
        return 0
    print("usage: courier_client.py [COURIER_PATH] achv NAME\n"
          "       courier_client.py [COURIER_PATH] statf NAME VALUE\n"
          "       courier_client.py [COURIER_PATH] score SCORE LEADERBOARD\n"
          "       courier_client.py [COURIER_PATH] read [NAME...]\n"
          "       courier_client.py [COURIER_PATH] batch [OPERATION...]\n"
          "       courier_client.py [COURIER_PATH] entries LEADERBOARD HOW KIND [FIRST LAST]\n"
          "       courier_client.py [COURIER_PATH] upload SCORE LEADERBOARD HOW best|force "
          "[DETAIL...]\n"
          "       courier_client.py [COURIER_PATH] clearachv NAME\n"
          "       courier_client.py [COURIER_PATH] overlay PAGE\n"
          "       courier_client.py [COURIER_PATH] achievements [NAME...]\n"
          "       courier_client.py [COURIER_PATH] icons FOLDER [NAME...]\n"
          "       courier_client.py [COURIER_PATH] session ACHIEVEMENT STATISTIC VALUE\n"
          "       courier_client.py [COURIER_PATH] session-closed ACHIEVEMENT STATISTIC VALUE\n"
          "       courier_client.py daily\n"
          "       courier_client.py check SCORE_TEXT", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
