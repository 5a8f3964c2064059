#!/usr/bin/python3
"""Rewrites release packages so that the same files always give the same bytes.

    normalize-package.py ARCHIVE...      (courier-*.zip or courier-*.tar.gz, rewritten in place)

A package's archive records more than its files: the order the build folder listed them in, each
file's time, its owner, and the time the archive was compressed. Here every member is written in
name order (a folder before what it holds), with the time SOURCE_DATE_EPOCH gives (seconds since
1970; the scripts set it to the commit's time; unset, each member keeps its own), owned by root
(0:0), its mode kept; the gzip header carries no time or name. Only plain files and folders are
allowed: anything else is refused. Rewriting a rewritten archive changes nothing.
"""

import gzip
import io
import os
import sys
import tarfile
import time
import zipfile
from pathlib import Path


def epoch():
    value = os.environ.get("SOURCE_DATE_EPOCH", "")
    if value == "":
        return None
    if not value.isdigit():
        raise ValueError(f"SOURCE_DATE_EPOCH is not a number of seconds: {value!r}")
    return int(value)


def normalize_tarball(path, when):
    with tarfile.open(path, "r:gz") as source:
        members = [(member, source.extractfile(member).read() if member.isfile() else None)
                   for member in source.getmembers()]
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w", format=tarfile.USTAR_FORMAT) as target:
        for member, data in sorted(members, key=lambda item: item[0].name.rstrip("/")):
            if not (member.isfile() or member.isdir()):
                raise ValueError(f"{path}: {member.name} is neither a file nor a folder")
            info = tarfile.TarInfo(member.name.rstrip("/"))
            info.type = member.type
            info.mode = member.mode
            info.mtime = member.mtime if when is None else when
            info.uid = info.gid = 0
            info.uname = info.gname = "root"
            if data is None:
                target.addfile(info)
            else:
                info.size = len(data)
                target.addfile(info, io.BytesIO(data))
    packed = io.BytesIO()
    with gzip.GzipFile(filename="", mode="wb", fileobj=packed, mtime=0, compresslevel=9) as zipped:
        zipped.write(out.getvalue())
    return packed.getvalue()


def normalize_zip(path, when):
    with zipfile.ZipFile(path) as source:
        members = [(info, source.read(info)) for info in source.infolist()]
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as target:
        for member, data in sorted(members, key=lambda item: item[0].filename.rstrip("/")):
            info = zipfile.ZipInfo(member.filename)
            if when is None:
                info.date_time = member.date_time
            else:  # a zip cannot hold a time before 1980
                info.date_time = time.gmtime(max(when, 315532800))[:6]
            info.create_system = 3  # Unix: external_attr holds the mode
            info.external_attr = member.external_attr
            if member.is_dir():
                info.compress_type = zipfile.ZIP_STORED
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
            target.writestr(info, data, compresslevel=9)
    return out.getvalue()


def main(args):
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        when = epoch()
        for name in args:
            path = Path(name)
            if path.name.endswith(".tar.gz"):
                data = normalize_tarball(path, when)
            elif path.suffix == ".zip":
                data = normalize_zip(path, when)
            else:
                raise ValueError(f"{path}: neither a .zip nor a .tar.gz")
            temporary = path.with_name(path.name + ".normalizing")
            temporary.write_bytes(data)
            temporary.replace(path)
    except (OSError, ValueError, tarfile.TarError, zipfile.BadZipFile) as error:
        print(f"normalize-package: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
