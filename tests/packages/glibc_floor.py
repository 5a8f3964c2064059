#!/usr/bin/python3
"""The oldest C library a Linux program or library can start with.

    glibc_floor.py LIMIT FILE...          e.g. glibc_floor.py 2.31 courier courier-doctor ...
    glibc_floor.py --rejects LIMIT FILE   the file must need a newer C library than LIMIT

Reads each file's version needs (readelf --version-info: what the dynamic loader checks before
the program runs) and the symbols that ask for each version (objdump -T). A file passes when it
needs no GLIBC_ version newer than LIMIT and no version of any other library: a need of
GLIBCXX_, CXXABI_ or GCC_ means the C++ runtime was not linked in, and the player's machine may
lack it. Prints, for each file, the newest C library version it needs and the symbols that set
it. With --rejects, checks the check itself: FILE (a program linked on a newer system) must fail.

Exits with status 1 if a check failed.
"""

import re
import subprocess
import sys
from pathlib import Path


def version_key(name):
    return tuple(int(part) for part in name.split("_", 1)[1].split("."))


def needs(path):
    """The versions the file needs, from its .gnu.version_r section."""
    out = subprocess.run(["readelf", "--version-info", "--wide", str(path)], check=True,
                         capture_output=True, text=True).stdout
    section = out.split(".gnu.version_r", 1)[1] if ".gnu.version_r" in out else ""
    return set(re.findall(r"Name: (\S+)", section))


def symbols_of(path, version):
    out = subprocess.run(["objdump", "-T", str(path)], check=True, capture_output=True,
                         text=True).stdout
    return sorted({line.split()[-1] for line in out.splitlines()
                   if re.search(rf"\(?{re.escape(version)}\)?\s+\S+$", line)})


def problems_of(path, limit):
    """(newest GLIBC version needed, its symbols, problems) of one file."""
    found = needs(path)
    glibc = sorted((name for name in found if re.fullmatch(r"GLIBC_\d+(\.\d+)*", name)),
                   key=version_key)
    problems = [f"needs {name}, not the C library's" for name in sorted(found)
                if not name.startswith("GLIBC_")]
    if not glibc:
        return None, [], problems + ["needs no C library version at all: not a dynamic program?"]
    newest = glibc[-1]
    too_new = [name for name in glibc if version_key(name) > version_key("GLIBC_" + limit)]
    for name in too_new:
        problems.append(f"needs {name} (for {', '.join(symbols_of(path, name))}), newer than "
                        f"GLIBC_{limit}")
    return newest, symbols_of(path, newest), problems


def main(argv):
    rejects = argv[:1] == ["--rejects"]
    if rejects:
        argv = argv[1:]
    if len(argv) < 2 or not re.fullmatch(r"\d+\.\d+", argv[0]):
        print(__doc__, file=sys.stderr)
        return 2
    limit, files = argv[0], [Path(name) for name in argv[1:]]
    failed = 0
    for path in files:
        newest, symbols, problems = problems_of(path, limit)
        if rejects:
            ok = bool(problems)
            print(f"{'ok  ' if ok else 'FAIL'} {path.name} (needs {newest}) is refused against "
                  f"GLIBC_{limit}")
        else:
            ok = not problems
            print(f"{'ok  ' if ok else 'FAIL'} {path.name} needs at most {newest}, for "
                  f"{', '.join(symbols) or 'no symbol'} (limit GLIBC_{limit})")
            for problem in problems:
                print(f"       {problem}")
        failed += not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
