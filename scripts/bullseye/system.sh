#!/usr/bin/env bash
# Prints the folder of the Debian 11 system that scripts/bullseye/make-system.sh makes (making it
# first where needed), after checking that what it printed is that folder: a stray line on its
# standard output would otherwise reach the callers as a path. Exits non-zero, saying what it
# got, when it is not.
#
#   system="$(scripts/bullseye/system.sh)" || exit 1
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
system="$("$here/make-system.sh")" || {
  echo "bullseye: make-system.sh failed" >&2
  exit 1
}
if [[ ! -f "$system/ready" || ! -x "$system/root/usr/bin/cmake" || ! -d "$system/root/src" ]]; then
  echo "bullseye: make-system.sh printed $(printf '%q' "$system") where the Debian 11 system's" \
    "folder belongs; that is not a finished system (no ready, root/usr/bin/cmake, root/src)" >&2
  exit 1
fi
printf '%s\n' "$system"
