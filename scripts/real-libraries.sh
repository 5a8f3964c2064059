#!/usr/bin/env bash
# Prints the folder of the real platform libraries that scripts/fetch-real-libraries.sh fills
# (fetching them first where needed), after checking that what it printed is that folder: a
# stray line on its standard output would otherwise reach the tests as a path. Exits non-zero,
# saying what it got, when it is not.
#
#   cache="$(scripts/real-libraries.sh)" || exit 1
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dest="$("$here/fetch-real-libraries.sh" "$@")" || {
  echo "real-libraries: fetch-real-libraries.sh failed" >&2
  exit 1
}
if [[ ! -f "$dest/sdk-1.37/.fetched" ]]; then
  echo "real-libraries: fetch-real-libraries.sh printed $(printf '%q' "$dest") where the" \
    "libraries' folder belongs; that is not a folder holding them (no sdk-1.37/.fetched)" >&2
  exit 1
fi
printf '%s\n' "$dest"
