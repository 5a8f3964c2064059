"""Starting courier.exe from a game written in Python. Run it without arguments for its usage."""

import hashlib
import os
import subprocess
import sys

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
    """Unlocks the achievement NAME without waiting; False if courier could not be started."""
    try:
        subprocess.Popen([COURIER, "-achv", name])
    except OSError:
        return False
    return True


def submit_score(score, leaderboard):
    """Submits SCORE and waits until the player has closed courier's notice.

    Returns courier's exit status, or -1 if it could not be started."""
    text = str(int(score))
    try:
        return subprocess.run([COURIER, "-score", text, leaderboard, check_value(text)]).returncode
    except OSError:
        return -1


# The name of each exit status of courier (docs/calling-courier.md), for the game's log or to
# choose its own message; -1 is submit_score's "could not be started".
ENDINGS = ["done", "no-interface", "too-few-arguments", "no-platform-library", "not-initialised",
           "check-refused", "no-such-leaderboard", "no-leaderboard-handle", "upload-refused",
           "find-timed-out", "upload-timed-out", "find-failed", "upload-failed",
           "operation-refused", "store-refused"]


def ending_name(status):
    # 127: the system's loader could not start courier (Linux: a library it needs is missing).
    if status in (-1, 127):
        return "not-started"
    return ENDINGS[status] if 0 <= status < len(ENDINGS) else "unknown"


def main(args):
    """The example's own command line, for trying the functions above and for the tests:

        courier_client.py [COURIER_PATH] achv NAME
        courier_client.py [COURIER_PATH] score SCORE LEADERBOARD   prints the status and its ending
        courier_client.py check SCORE_TEXT                         prints the check value

    COURIER_PATH defaults to courier.exe (courier outside Windows) beside the Python executable.
    The environment variable COURIER_SCORE_CHECK_SECRET replaces the development secret, so
    that the tests can match a courier built with another one; a game has its secret built in and
    reads no environment."""
    global COURIER, SECRET
    if args and args[0] not in ("achv", "score", "check"):
        COURIER = args.pop(0)
    SECRET = os.environ.get("COURIER_SCORE_CHECK_SECRET", SECRET)
    if len(args) == 2 and args[0] == "achv":
        return 0 if unlock_achievement(args[1]) else 1
    if len(args) == 3 and args[0] == "score":
        status = submit_score(int(args[1]), args[2])
        print(status, ending_name(status))
        return 0 if status == 0 else 1
    if len(args) == 2 and args[0] == "check":
        print(check_value(args[1]))
        return 0
    print("usage: courier_client.py [COURIER_PATH] achv NAME\n"
          "       courier_client.py [COURIER_PATH] score SCORE LEADERBOARD\n"
          "       courier_client.py check SCORE_TEXT", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
