#!/usr/bin/env bash
# shellcheck disable=SC2016 # the hooks' $1 is mmdebstrap's, expanded when the hook runs
# Builds the emulated PC's guest image once per machine and prints the folder holding it:
# a Debian 12 system (amd64, with i386 as a second architecture) that holds 32-bit Wine, its own
# kernel and a small initrd, booting straight into guest-init.sh, with a 32-bit Wine prefix made
# in one boot of its own.
#
#   build-image.sh
#
# The folder is ${COURIER_EMULATED_PC_CACHE:-~/.cache/courier/emulated-pc}/KEY, where KEY is a hash
# of the package list and of this folder's scripts: a change to either builds a new image (and
# removes the old ones). It holds vmlinuz, initrd.img, disk.img (a 3 GB sparse ext4 image, about
# 1.3 GB used) and a ready marker. Packages come from the mirrors of the host's own apt sources.
# Needs root, mmdebstrap, qemu-system-x86 and e2fsprogs. The folder is the only thing written to
# standard output (callers take it whole as a path); everything else, the output of every command
# run here included, goes to standard error.
set -euo pipefail
exec 3>&1 1>&2

here="$(cd "$(dirname "$0")" && pwd)"
# python3 and python3-pefile run the repository's test scripts inside the guest.
packages=(linux-image-amd64 wine wine32:i386 libwine:i386 python3 python3-pefile)
modules=(virtio_pci virtio_blk ext4 9pnet_virtio 9p)

log() { echo "build-image: $*" >&2; }

key="$( (printf '%s\n' "${packages[@]}" "${modules[@]}"
  cat "$here/build-image.sh" "$here/guest-init.sh" "$here/boot.sh") | sha256sum | cut -c1-16)"
cache="${COURIER_EMULATED_PC_CACHE:-$HOME/.cache/courier/emulated-pc}"
image="$cache/$key"
if [[ -f "$image/ready" ]]; then
  echo "$image" >&3
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
if [[ -f "$image/ready" ]]; then # built by another run while this one waited
  echo "$image" >&3
  exit 0
fi
find "$cache" -mindepth 1 -maxdepth 1 -type d -exec rm -rf {} +
work="$cache/$key.building"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

# The host's Debian sources as one-line entries (from deb822 .sources files and sources.list).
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
                    lines.append(f"deb {uri} {suite} main")
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        for line in open(path):
            words = re.sub(r"\[.*?\]", "", line).split()
            if len(words) >= 3 and words[0] == "deb":
                lines.append(f"deb {words[1]} {words[2]} main")
    except FileNotFoundError:
        pass
debian = [line for line in lines if re.search(r"\bbookworm(-updates|-security)?\b", line)]
print("\n".join(dict.fromkeys(debian)))
PY
if [[ ! -s "$work/sources.list" ]]; then
  log "no Debian 12 (bookworm) source in the host's apt sources"
  exit 1
fi
log "building the guest tree from: $(tr '\n' ';' <"$work/sources.list")"

tree="$work/tree"
# The initrd loads only the drivers the emulated PC needs; every other kernel module is dropped.
mmdebstrap --variant=minbase --architectures=amd64,i386 --components=main \
  --aptopt='APT::Install-Recommends "false"' \
  --dpkgopt='path-exclude=/usr/share/doc/*' --dpkgopt='path-exclude=/usr/share/man/*' \
  --dpkgopt='path-exclude=/usr/share/locale/*' \
  --setup-hook='mkdir -p "$1/etc/initramfs-tools/conf.d"' \
  --setup-hook='echo MODULES=list >"$1/etc/initramfs-tools/conf.d/courier"' \
  --include="$(IFS=,; echo "${packages[*]}")" \
  --customize-hook="printf '%s\n' ${modules[*]} >\"\$1/etc/initramfs-tools/modules\"" \
  --customize-hook='chroot "$1" update-initramfs -u -k all' \
  --customize-hook="cp -L \"\$1/vmlinuz\" \"\$1/initrd.img\" \"$work/\"" \
  --customize-hook='rm -rf "$1"/boot/initrd.img* "$1"/var/lib/apt/lists/* "$1"/var/cache/apt/*' \
  --customize-hook='find "$1"/lib/modules/*/kernel -name "*.ko*" -delete' \
  --customize-hook="install -m 755 \"$here/guest-init.sh\" \"\$1/sbin/courier-init\"" \
  bookworm "$tree" - <"$work/sources.list"
log "tree: $(du -sh "$tree" | cut -f1)"
mkfs.ext4 -q -F -L courier-guest -d "$tree" "$work/disk.img" 3G
rm -rf "$tree"

# One boot that may write to the disk makes the 32-bit Wine prefix every later run starts from,
# with Wine's relay trace limited to MessageBoxA (how the tests read each notice's text, caption
# and style). Timings vary a lot with the host's load: the limit is generous.
share="$work/share"
mkdir -p "$share"
cat >"$share/run.sh" <<'GUEST'
set -e
export WINEARCH=win32 WINEPREFIX=/opt/courier-prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine
$wine wineboot -i
$wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d 'user32.MessageBoxA' /f
/usr/lib/wine/wineserver -w
test -f /opt/courier-prefix/system.reg
echo prefix made
GUEST
log "making the 32-bit Wine prefix in one boot"
"$here/boot.sh" "$work" "$share" 900 --write || { log "the prefix boot failed"; exit 1; }
rm -rf "$share" "$work/sources.list"
touch "$work/ready"
mv "$work" "$image"
trap - EXIT
log "image ready: $(du -sh "$image" | cut -f1) used in $image"
echo "$image" >&3
