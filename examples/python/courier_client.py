"""Starting courier.exe from a game written in Python. Run it without arguments for its usage."""

import ast
import hashlib
import os
import subprocess
import sys
import tempfile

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
                for line in lines.read().splitlines():
                    kind, name, *value = line.split(" ")
                    if kind == "achievement":
                        values[name] = value[0] == "unlocked"
                    elif kind == "int":
                        values[name] = int(value[0])
                    elif kind == "float":
                        values[name] = float(value[0])
                    else:
                        values[name] = None
    except OSError:
        status = -1
    finally:
        os.remove(answer)
    return status, values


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


# The name of each exit status of courier (docs/calling-courier.md), for the game's log or to
# choose its own message; -1 is submit_score's "could not be started".
ENDINGS = ["done", "no-interface", "too-few-arguments", "no-platform-library", "not-initialised",
           "check-refused", "no-such-leaderboard", "no-leaderboard-handle", "upload-refused",
           "find-timed-out", "upload-timed-out", "find-failed", "upload-failed",
           "operation-refused", "store-refused", "not-a-finite-number", "stats-not-received",
           "answer-not-written", "batch-unreadable", "batch-line-refused",
           "stored-values-rejected", "store-failed", "store-not-confirmed"]


def ending_name(status):
    # 127: the system's loader could not start courier (Linux: a library it needs is missing).
    if status in (-1, 127):
        return "not-started"
    return ENDINGS[status] if 0 <= status < len(ENDINGS) else "unknown"


def main(args):
    """The example's own command line, for trying the functions above and for the tests:

        courier_client.py [COURIER_PATH] achv NAME
        courier_client.py [COURIER_PATH] statf NAME VALUE
        courier_client.py [COURIER_PATH] score SCORE LEADERBOARD   prints the status and its ending
        courier_client.py [COURIER_PATH] read [NAME...]            the same, then NAME VALUE lines
        courier_client.py [COURIER_PATH] batch [OPERATION...]      prints the status and its ending
        courier_client.py check SCORE_TEXT                         prints the check value

    SCORE is a Python literal (1500, but also 1.5, True or '12', as a game's value may be), or nan
    or inf; a value submit_score refuses prints "refused: " and why, and ends with status 2. read
    prints each value as true or false (an achievement), a number, or unknown; batch takes each
    operation as one argument ("-stats NumGames 12"). COURIER_PATH defaults to courier.exe
    (courier outside Windows) beside the Python executable. The environment variable
    COURIER_SCORE_CHECK_SECRET replaces the development secret, so that the tests can match a
    courier built with another one; a game has its secret built in and reads no environment."""
    global COURIER, SECRET
    if args and args[0] not in ("achv", "statf", "score", "read", "batch", "check"):
        COURIER = args.pop(0)
    SECRET = os.environ.get("COURIER_SCORE_CHECK_SECRET", SECRET)
    if len(args) == 2 and args[0] == "achv":
        return 0 if unlock_achievement(args[1]) else 1
    if len(args) == 3 and args[0] == "statf":
        return 0 if set_float_stat(args[1], float(args[2])) else 1
    if len(args) == 3 and args[0] == "score":
        try:
            score = ast.literal_eval(args[1])
        except (ValueError, SyntaxError):
            score = float(args[1])
        try:
            status = submit_score(score, args[2])
        except (TypeError, ValueError) as refusal:
            print(f"refused: {refusal}")
            return 2
        print(status, ending_name(status))
        return 0 if status == 0 else 1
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
          "       courier_client.py check SCORE_TEXT", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
