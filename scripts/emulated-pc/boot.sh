#!/usr/bin/env bash
# Boots the emulated PC once: qemu's software CPU (no KVM needed), the guest image's own kernel,
# straight into its guest-init.sh, which runs SHARE/run.sh and powers the machine off.
#
#   boot.sh IMAGE_DIR SHARE_DIR SECONDS [--write]
#
# IMAGE_DIR holds vmlinuz, initrd.img and disk.img (build-image.sh). SHARE_DIR is mounted at /mnt
# in the guest; run.sh there gets SECONDS (the guest's own limit), and qemu itself is stopped two
# minutes later still. The disk is used in snapshot mode, so the image is never changed, unless
# --write is given (the one boot that finishes the image). The guest's console goes to standard
# output. Exit status: run.sh's, or 1 when the guest did not write one (it hung or broke).
set -uo pipefail

if [[ $# -lt 3 ]]; then
  echo "usage: boot.sh IMAGE_DIR SHARE_DIR SECONDS [--write]" >&2
  exit 2
fi
image=$1
share=$2
seconds=$3
snapshot=on
[[ "${4:-}" == --write ]] && snapshot=off

rm -f "$share/status"
echo "$seconds" >"$share/time-limit"
# -cpu qemu64: with -cpu max every Wine process of the guest is killed (a fault at a user-mode iret).
timeout -k 10 $((seconds + 120)) qemu-system-x86_64 \
  -accel tcg,thread=multi -cpu qemu64 -smp 2 -m 2G \
  -nographic -no-reboot -nic none \
  -kernel "$image/vmlinuz" -initrd "$image/initrd.img" \
  -append "console=ttyS0 quiet loglevel=3 root=/dev/vda rw init=/sbin/courier-init panic=-1" \
  -drive "file=$image/disk.img,if=virtio,format=raw,snapshot=$snapshot" \
  -virtfs "local,path=$share,mount_tag=share,security_model=none" </dev/null
qemu=$?
if [[ ! -s "$share/status" ]]; then
  echo "emulated PC: no status written (qemu ended with $qemu)" >&2
  exit 1
fi
exit "$(cat "$share/status")"
