#!/usr/bin/env bash
# Runs a command inside the Debian 11 system that scripts/bullseye/make-system.sh made, with a
# folder of the host mounted at /src (the command starts there), a /tmp of its own, and the host's
# /dev and /proc. The mounts live in a mount namespace of this run alone, so they go away with it
# and runs at the same time do not see each other's; the system itself is used as it is.
#
#   run.sh SYSTEM FOLDER COMMAND [ARGUMENTS...]      (as root; the command's status is returned)
set -euo pipefail
if [[ $# -lt 3 ]]; then
  echo "usage: run.sh SYSTEM FOLDER COMMAND [ARGUMENTS...]" >&2
  exit 2
fi
system="$(cd "$1" && pwd)"
folder="$(cd "$2" && pwd)"
shift 2
root="$system/root"
if [[ ! -f "$system/ready" || ! -d "$root/src" ]]; then
  echo "run: $system is not a finished Debian 11 system (scripts/bullseye/make-system.sh)" >&2
  exit 2
fi
# shellcheck disable=SC2016 # expanded by the inner shell
exec unshare --mount --propagation private -- /bin/sh -euc '
  root=$1 folder=$2
  shift 2
  mount --bind "$folder" "$root/src"
  mount --rbind /dev "$root/dev"
  mount -t proc proc "$root/proc"
  mount -t tmpfs tmpfs "$root/tmp"
  exec chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/tmp LANG=C.UTF-8 \
    SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-}" /bin/sh -c "cd /src && exec \"\$@\"" sh "$@"
' sh "$root" "$folder" "$@"
