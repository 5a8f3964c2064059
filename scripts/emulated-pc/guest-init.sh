#!/bin/sh
# The first and only process of the emulated PC (the kernel starts it with init=): no init system.
# Mounts what Wine needs and the shared folder, runs the shared folder's run.sh within the time
# limit written in its time-limit file, writes run.sh's exit status to its status file, then
# flushes the disks and powers the machine off. Its output goes to the serial console, which the
# host prints. Built into the guest image by build-image.sh.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8

# The initrd may have mounted some of them already.
mountpoint -q /proc || mount -t proc proc /proc
mountpoint -q /sys || mount -t sysfs sys /sys
mountpoint -q /dev || mount -t devtmpfs dev /dev
mkdir -p /dev/pts /dev/shm
mountpoint -q /dev/pts || mount -t devpts devpts /dev/pts
mount -t tmpfs shm /dev/shm
mount -t tmpfs tmp /tmp

if mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144 share /mnt; then
  limit=$(cat /mnt/time-limit 2>/dev/null || echo 600)
  echo "emulated PC: running run.sh (time limit $limit s)"
  timeout -k 10 "$limit" /bin/sh /mnt/run.sh </dev/null
  echo $? >/mnt/status
  echo "emulated PC: run.sh ended with status $(cat /mnt/status)"
else
  echo "emulated PC: the shared folder could not be mounted"
fi
sync
umount /mnt 2>/dev/null
sync
echo o >/proc/sysrq-trigger
sleep 30
