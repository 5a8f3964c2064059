#!/usr/bin/python3
"""The papers that ship, checked against themselves and against the code.

    check_papers.py links ROOT      every relative link of README.md, CHANGELOG.md and docs/*.md
                                    leads to a file of the repository, and every #anchor to a
                                    heading of its page (GitHub's anchors)
    check_papers.py statuses ROOT   docs/exit-statuses.md's table and protocol/exit_status.h hold
                                    the same statuses, each with the same name and the same
                                    lasting or passing kind

Prints one line per fault and exits with status 1 if there was any.
"""

import re
import sys
from pathlib import Path

# [text](target) and ![text](target); <https://...> and bare addresses are no relative links.
LINK = re.compile(r"\]\(([^)\s]+)\)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^\s*(```|~~~)")


def pages(root):
    return [root / "README.md", root / "CHANGELOG.md", *sorted((root / "docs").glob("*.md"))]


def outside_code(text):
    """(line number, line) of every line outside fenced code blocks."""
    fenced = False
    for number, line in enumerate(text.split("\n"), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield number, line


def anchor(heading):
    """The anchor GitHub gives a heading: its text as shown, in lower case, with every character
    but letters, digits, '_', '-' and spaces dropped and each space made a '-'."""
    text = re.sub(r"!?\[([^]]*)\]\([^)]*\)", r"\1", heading)  # a link shows its text
    text = re.sub(r"[^\w\- ]", "", text.lower())
    return text.replace(" ", "-")


def anchors(page):
    """Every anchor of a page; a heading met again gets -1, -2, ... as on GitHub."""
    found = set()
    seen = {}
    for _, line in outside_code(page.read_text(encoding="utf-8")):
        match = HEADING.match(line)
        if not match:
            continue
        name = anchor(match.group(2))
        count = seen.get(name, 0)
        seen[name] = count + 1
        found.add(name if count == 0 else f"{name}-{count}")
    return found


def check_links(root):
    faults = []
    known = {}
    for page in pages(root):
        if not page.is_file():
            faults.append(f"{page.relative_to(root)}: missing")
            continue
        for number, line in outside_code(page.read_text(encoding="utf-8")):
            # A link inside `code` is no link.
            for target in LINK.findall(re.sub(r"`[^`]*`", "", line)):
                if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.I):
                    continue  # an address with a scheme: http:, https:, mailto:
                where = f"{page.relative_to(root)}:{number}: {target}"
                path, _, name = target.partition("#")
                file = (page.parent / path).resolve() if path else page.resolve()
                if root.resolve() not in file.parents and file != root.resolve():
                    faults.append(f"{where}: leads out of the repository")
                elif not file.exists():
                    faults.append(f"{where}: no such file")
                elif name:
                    if file.suffix != ".md" or not file.is_file():
                        faults.append(f"{where}: an anchor into a page that is no markdown file")
                        continue
                    if file not in known:
                        known[file] = anchors(file)
                    if name not in known[file]:
                        faults.append(f"{where}: no heading of {file.relative_to(root.resolve())} "
                                      f"has the anchor #{name}")
    return faults


def kind(text):
    """'lasting', 'passing' or '' (neither) as a text says."""
    found = set(re.findall(r"\b(lasting|passing)\b", text, re.I))
    found = {word.lower() for word in found}
    return "/".join(sorted(found))


def check_statuses(root):
    faults = []
    header = (root / "protocol/exit_status.h").read_text(encoding="utf-8")
    body = header[header.index("enum ExitStatus"):]
    code = {}  # status -> (name, lasting or passing)
    comment = []
    for line in body.split("\n"):
        line = line.strip()
        if line.startswith("//"):
            comment.append(line[2:])
            continue
        match = re.match(r"^kExit(\w+) = (\d+),$", line)
        if match:
            # kExitNoSuchLeaderboard: no-such-leaderboard
            name = re.sub(r"(?<!^)([A-Z])", r"-\1", match.group(1)).lower()
            code[int(match.group(2))] = (name, kind(" ".join(comment)))
        comment = []
    # Names the client modules have given since before the constants were spelt otherwise.
    for status, name in ((2, "too-few-arguments"), (23, "argument-refused")):
        if status in code:
            code[status] = (name, code[status][1])

    page = (root / "docs/exit-statuses.md").read_text(encoding="utf-8")
    tables = re.findall(r"^\| Status \| Ending .*?^$", page, re.S | re.M)
    if len(tables) != 1:
        return [f"docs/exit-statuses.md: {len(tables)} exit status tables, not 1"]
    documented = {}
    for row in re.findall(r"^\| (\d+) \|(.*)\|\s*$", tables[0], re.M):
        cells = [cell.strip() for cell in row[1].split(" | ")]
        status = int(row[0])
        if status in documented:
            faults.append(f"docs/exit-statuses.md: status {status} twice")
        documented[status] = (cells[-1].strip("`"), kind(cells[0]))
    for status in sorted(set(code) | set(documented)):
        if status not in documented:
            faults.append(f"docs/exit-statuses.md: no row for status {status} "
                          f"({code[status][0]})")
        elif status not in code:
            faults.append(f"docs/exit-statuses.md: status {status} is none of "
                          "protocol/exit_status.h")
        else:
            for what, said, meant in zip(("name", "kind (lasting or passing)"),
                                         documented[status], code[status]):
                if said != meant:
                    faults.append(f"docs/exit-statuses.md: status {status}'s {what} is "
                                  f"\"{said}\", protocol/exit_status.h's \"{meant}\"")
    return faults


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("links", "statuses"):
        print(__doc__, file=sys.stderr)
        return 2
    root = Path(sys.argv[2])
    faults = (check_links if sys.argv[1] == "links" else check_statuses)(root)
    for fault in faults:
        print(fault)
    print(f"{sys.argv[1]}: {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
