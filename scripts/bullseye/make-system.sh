#!/usr/bin/env bash
# Makes the Debian 11 (bullseye) system that the Linux release programs are built in, and that the
# Linux package is run in, once per machine, and prints its folder. A program linked against
# Debian 11's C library (glibc 2.31) starts on that system and on every newer one; one linked on
# Debian 12 needs glibc 2.34 or newer.
#
#   make-system.sh
#
# The folder is ${COURIER_BULLSEYE_CACHE:-~/.cache/courier/bullseye-build}/KEY, where KEY is a hash
# of the package list and of this script: a change to either makes a new system beside the old
# ones (another checkout may still be using those). It holds the system's tree in root/ and a
# ready marker. Packages come from the Debian mirrors that the host's own apt sources name. Needs
# root and mmdebstrap. The folder is the only thing written to standard output (callers take it
# whole as a path); everything else, the output of every command run here included, goes to
# standard error.
set -euo pipefail
exec 3>&1 1>&2

here="$(cd "$(dirname "$0")" && pwd)"
# What the release build needs (compilers, cmake, ninja, the PNG encoder's header), and python3
# for the package checks. libstb-dev comes from Debian 11's release itself (/bullseye), not from its
# security update: the build compiles only its stb_image_write.h (the package's other headers, the
# image readers among them, are never built), and a mirror may list the update's libstb-dev without
# holding it.
packages=(g++ cmake ninja-build libstb-dev/bullseye python3)

log() { echo "make-system: $*" >&2; }

key="$( (printf '%s\n' "${packages[@]}"; cat "$here/make-system.sh") | sha256sum | cut -c1-16)"
cache="${COURIER_BULLSEYE_CACHE:-$HOME/.cache/courier/bullseye-build}"
system="$cache/$key"
if [[ -f "$system/ready" ]]; then
  echo "$system" >&3
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
if [[ -f "$system/ready" ]]; then # made by another run while this one waited
  echo "$system" >&3
  exit 0
fi
work="$cache/$key.making"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

# The host's Debian 12 sources, as one-line entries for the same mirrors' Debian 11 suites.
/usr/bin/python3 - >"$work/sources.list" <<'PY'
import glob, re
lines = []
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith("#") or ":" not in line:
                continue
            name, value = line.split(":", 1)
            fields[name.strip().lower()] = value.split()
        if "deb" in fields.get("types", []) and fields.get("enabled", ["yes"]) != ["no"]:
            for uri in fields.get("uris", []):
                for suite in fields.get("suites", []):
                    lines.append((uri, suite))
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        for line in open(path):
            words = re.sub(r"\[.*?\]", "", line).split()
            if len(words) >= 3 and words[0] == "deb":
                lines.append((words[1], words[2]))
    except FileNotFoundError:
        pass
entries = []
for uri, suite in lines:
    match = re.fullmatch(r"bookworm(-updates|-security)?", suite)
    if match:
        entries.append(f"deb {uri} bullseye{match.group(1) or ''} main")
print("\n".join(dict.fromkeys(entries)))
PY
if [[ ! -s "$work/sources.list" ]]; then
  log "no Debian 12 (bookworm) source in the host's apt sources to take the mirrors from"
  exit 1
fi
log "making the Debian 11 system from: $(tr '\n' ';' <"$work/sources.list")"

# /src is where a checkout is mounted for a build (scripts/bullseye/run.sh).
mmdebstrap --variant=minbase --components=main \
  --aptopt='APT::Install-Recommends "false"' \
  --dpkgopt='path-exclude=/usr/share/doc/*' --dpkgopt='path-exclude=/usr/share/man/*' \
  --dpkgopt='path-exclude=/usr/share/locale/*' \
  --include="$(IFS=,; echo "${packages[*]}")" \
  --customize-hook='rm -rf "$1"/var/lib/apt/lists/* "$1"/var/cache/apt/*' \
  --customize-hook='mkdir -p "$1/src"' \
  bullseye "$work/root" - <"$work/sources.list"
rm -f "$work/sources.list"
touch "$work/ready"
mv "$work" "$system"
trap - EXIT
log "system ready: $(du -sh "$system" | cut -f1) in $system"
echo "$system" >&3
