#!/usr/bin/python3
"""The release package of one kind of game, as a game developer receives it.

    check_package.py win32|win64|linux-x86_64 BUILD_DIR UNPACK_DIR

Finds the package BUILD_DIR made (courier-VERSION-KIND.zip or .tar.gz, VERSION being the
project's version the build was configured with) and checks its exact layout: every file and
folder, nothing at the top level that computes or sets the secret, the never-ship note, every
link of a page to a file of its own (the README's pictures) leading to a file of the package,
the licence of the code of others in courier (as the build wrote it), and the modes (programs
0755, other files 0644, folders 0755; a tarball holds nothing but those files and folders). On
Windows, the programs and the simulated DLL are the build's own bytes. Then unpacks it into
UNPACK_DIR, modes kept, for the runs that follow.

Prints one line per package and exits with status 1 if a check failed.
"""

import posixpath
import re
import shutil
import stat
import sys
import tarfile
import zipfile
from pathlib import Path

KINDS = {
    # archive suffix, program suffix, the simulated client library
    "win32": (".zip", ".exe", "steam_api.dll"),
    "win64": (".zip", ".exe", "steam_api64.dll"),
    "linux-x86_64": (".tar.gz", "", "libsteam_api.so"),
}
ROOT = Path(__file__).resolve().parents[2]
# The client modules and the papers, as the repository has them.
CLIENTS = sorted(path.relative_to(ROOT).as_posix()
                 for path in (ROOT / "clients").rglob("*") if path.is_file())
PAPERS = sorted(path.relative_to(ROOT).as_posix() for path in (ROOT / "docs").glob("*.md"))
# The pictures of the notices, which the README shows.
IMAGES = [f"docs/images/notice-{name}.png" for name in
          ("check-error", "find-failed", "no-leaderboard", "submitted", "upload-failed")]
FOLDERS = ["developer-tools", "docs", "docs/images", "clients", "simulated-platform",
           "simulated-platform/icons"] + sorted(
    path.relative_to(ROOT).as_posix() for path in (ROOT / "clients").rglob("*") if path.is_dir())
# The simulated platform's example game (examples/game), beside the simulated library.
GAME = ["simulated-platform/simulated-game.txt"] + [
    f"simulated-platform/icons/{name}.png"
    for name in ("travel", "travel-locked", "win", "win-locked", "ada-avatar", "bob-avatar")]
# A link in a page: [text](target) or ![text](target).
LINK = re.compile(rb"\]\(([^)\s]+)\)")


def expected_files(kind):
    """Each file of the package with its mode and, where it has one, its file in the build."""
    _, exe, library = KINDS[kind]
    files = {
        f"courier{exe}": (0o755, "app/courier" + exe),
        f"courier-doctor{exe}": (0o755, "app/courier-doctor" + exe),
        f"developer-tools/courier-check{exe}": (0o755, "score/courier-check" + exe),
        f"developer-tools/courier-configure{exe}": (0o755, "app/courier-configure" + exe),
        f"simulated-platform/{library}": (0o644, "app/" + library),
    }
    for name in ["README.md", "LICENSE", "THIRD-PARTY-LICENSES.txt", "CHANGELOG.md",
                 "developer-tools/NEVER-SHIP-THESE.txt", *PAPERS, *CLIENTS,
                 *IMAGES, *GAME]:
        files[name] = (0o644, None)
    return files


def entries(package):
    """name -> (is a folder, mode, bytes) of every entry of a zip or a tarball."""
    found = {}
    if package.name.endswith(".zip"):
        with zipfile.ZipFile(package) as archive:
            for info in archive.infolist():
                folder = info.is_dir()
                found[info.filename.rstrip("/")] = (
                    folder, stat.S_IMODE(info.external_attr >> 16),
                    None if folder else archive.read(info))
    else:
        with tarfile.open(package) as archive:
            for member in archive.getmembers():
                if not (member.isdir() or member.isfile()):
                    found[member.name] = ("neither a file nor a folder", member.mode, None)
                    continue
                found[member.name.rstrip("/")] = (
                    member.isdir(), member.mode,
                    None if member.isdir() else archive.extractfile(member).read())
    return found


def check(kind, build, package):
    problems = []
    files = expected_files(kind)
    found = entries(package)
    expected_names = sorted(list(files) + FOLDERS)
    if sorted(found) != expected_names:
        return [f"holds {sorted(found)}, expected {expected_names}"]
    for folder in FOLDERS:
        is_folder, mode, _ = found[folder]
        if is_folder is not True or mode != 0o755:
            problems.append(f"{folder}/: folder {is_folder}, mode {mode:o}; expected a folder, 755")
    for name, (mode, built) in files.items():
        is_folder, found_mode, data = found[name]
        if is_folder is not False or found_mode != mode:
            problems.append(f"{name}: folder {is_folder}, mode {found_mode:o}; expected a file, "
                            f"{mode:o}")
        # The Linux package strips its copies of the programs, so only Windows compares bytes.
        if built and kind.startswith("win") and data != (build / built).read_bytes():
            problems.append(f"{name} is not the build's {built}")
    top = [name for name in files if "/" not in name]
    if any("check" in name.lower() or "configure" in name.lower() for name in top):
        problems.append(f"a tool that computes or sets the secret at the top level: {top}")
    if b"never" not in found["developer-tools/NEVER-SHIP-THESE.txt"][2].lower():
        problems.append("developer-tools/NEVER-SHIP-THESE.txt does not say why")
    # stb_image_write's licence, which the build takes from the header it compiles.
    licences = found["THIRD-PARTY-LICENSES.txt"][2]
    if licences != (build / "generated/THIRD-PARTY-LICENSES.txt").read_bytes():
        problems.append("THIRD-PARTY-LICENSES.txt is not the build's generated/ one")
    for words in (b"stb_image_write - v1.", b"stb_image - v2.", b"MIT License",
                  b"Permission is hereby granted",
                  b"Public Domain", b"This is free and unencumbered software"):
        if words not in licences:
            problems.append(f"THIRD-PARTY-LICENSES.txt lacks {words.decode()!r}")
    # Every link of a page to a file of its own leads to a file of the package.
    for page in (name for name in files if name.endswith(".md")):
        for target in LINK.findall(found[page][2]):
            target = target.decode("utf-8", "replace").split("#")[0]
            if not target or re.match(r"^[a-z]+:", target):
                continue
            linked = posixpath.normpath(posixpath.join(posixpath.dirname(page), target))
            if linked not in found:
                problems.append(f"{page} links to {target}, which the package does not hold")
    return problems


def unpack(package, folder):
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    if package.name.endswith(".zip"):
        with zipfile.ZipFile(package) as archive:
            archive.extractall(folder)
    else:
        with tarfile.open(package) as archive:
            archive.extractall(folder)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in KINDS:
        sys.exit("usage: check_package.py win32|win64|linux-x86_64 BUILD_DIR UNPACK_DIR")
    kind, build, folder = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    cache = (build / "CMakeCache.txt").read_text(encoding="utf-8", errors="replace")
    version = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache, re.M).group(1)
    package = build / f"courier-{version}-{kind}{KINDS[kind][0]}"
    if not package.is_file():
        sys.exit(f"FAIL {package}: missing")
    problems = check(kind, build, package)
    for problem in problems:
        print(f"FAIL {package.name}: {problem}")
    if problems:
        sys.exit(1)
    unpack(package, folder)
    print(f"ok   {package.name}: {len(expected_files(kind))} files in the expected layout "
          f"and modes; unpacked into {folder}")


if __name__ == "__main__":
    main()
