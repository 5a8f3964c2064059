#!/usr/bin/env bash
# Runs every check of courier on a Debian 12 machine, installing what it needs first:
# formatting, clang-tidy, the native tests, the same tests under ASan+UBSan, the fuzz targets
# (FUZZ_SECONDS each, 60 by default), the client modules of clients/, runs beside
# real releases of the platform's library (with a stand-in platform client, so that the released
# library carries courier's calls), the Linux release package (built and run in a Debian 11
# system, scripts/bullseye/, and run here), the Windows builds and
# packages with their tests under Wine, and the 32-bit Windows programs in an emulated PC
# (scripts/test-windows-x86.sh).
# Ends with one line "tests: N passed, N failed" counting the stages; exits non-zero on a failure.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh \
  cmake ninja-build g++ clang clang-format clang-tidy libclang-rt-14-dev libgtest-dev libssl-dev \
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 \
  xvfb xauth xdotool imagemagick python3 python3-pefile python3-capstone nodejs mono-mcs mono-runtime \
  mmdebstrap qemu-system-x86 e2fsprogs gpg libstb-dev || exit 1

# The Debian 11 system and the emulated PC's image take many minutes to make on a new machine
# (downloads, unpacking, one boot of the emulated PC) and nothing that the first stages build: they
# are made beside those stages. The stages that use them ask for them again, which waits for the
# one being made (each holds a lock while it makes one) and then finds it ready, or makes it anew
# if making it here failed. A machine that has them finds them at once.
mkdir -p build
scripts/bullseye/system.sh >build/bullseye-system.log 2>&1 &
scripts/emulated-pc/build-image.sh >build/emulated-pc-image.log 2>&1 &

# Package members carry the commit's time, so that building a commit twice gives the same bytes.
epoch="$(git log -1 --format=%ct 2>/dev/null)" &&
  [ -n "$epoch" ] && export SOURCE_DATE_EPOCH="$epoch"

passed=0
failed=0
failures=()
stage() {
  local name=$1
  shift
  echo "=== $name"
  local start=$SECONDS
  if "$@"; then
    passed=$((passed + 1))
    echo "=== $name: passed ($((SECONDS - start)) s)"
  else
    failed=$((failed + 1))
    failures+=("$name")
    echo "=== $name: FAILED ($((SECONDS - start)) s)"
  fi
}

# Every C++ file of the repository, whatever folder it is in: a new folder is checked from its
# first file on.
sources() { git ls-files -- '*.cpp' '*.h'; }

format_check() { sources | xargs clang-format --dry-run -Werror; }

build_and_test() {
  cmake --preset "$1" && cmake --build --preset "$1" && ctest --preset "$1" -j2
}

tidy_check() {
  # Every C++ file the native build compiles, against its compile commands: all but the Windows
  # halves of the pairs and what only the benchmark and fuzzing builds compile. A file the native
  # build does not compile has no compile command, and clang-tidy fails on it.
  git ls-files -- '*.cpp' ':!:*_win32.cpp' ':!:bench/*' ':!:fuzz/*' \
    | xargs -P 2 -n 4 clang-tidy -p build/native --quiet
}

real_libraries() {
  # Real releases of the platform's library, from npm packages, cached outside the tree.
  local cache
  # npm comes with the machine's Node.js where there is one; Debian's package otherwise.
  command -v npm >/dev/null || scripts/ensure-packages.sh npm || return 1
  cache="$(scripts/real-libraries.sh)" || return 1
  /usr/bin/python3 tests/real/flat_slots.py . "$cache" &&
    tests/real/native_real_libraries.sh build/native/app "$cache" &&
    /usr/bin/python3 tests/real/beside_client.py build/native/app build/native/score/courier-check \
      build/native/app/courier-configure build/native/tests/real/steamclient.so "$cache"
}

client_modules() {
  # The Node.js module is tried as the package a game installs: npm packs it.
  command -v npm >/dev/null || scripts/ensure-packages.sh npm || return 1
  tests/examples/run_examples.sh build/native
}

linux_package() {
  # The package a Linux game ships, built as scripts/release.sh builds it (inside Debian 11), then
  # unpacked and run here and inside Debian 11; the native build's courier, linked here, is the
  # program the C library floor check must refuse.
  local cache system log=build/linux-x64-bullseye.log
  command -v npm >/dev/null || scripts/ensure-packages.sh npm || return 1
  cache="$(scripts/real-libraries.sh)" || return 1
  system="$(scripts/bullseye/system.sh)" || return 1
  mkdir -p build
  scripts/bullseye/build-linux-package.sh build/linux-x64-bullseye 2>"$log" ||
    { cat "$log"; return 1; }
  tests/packages/linux_package.sh build/linux-x64-bullseye "$cache" \
    build/native/tests/real/steamclient.so "$system" build/native/app/courier || return 1
  # Built once more from scratch: the same bytes.
  scripts/bullseye/build-linux-package.sh build/linux-x64-bullseye-again 2>"$log" ||
    { cat "$log"; return 1; }
  if cmp build/linux-x64-bullseye/courier-*.tar.gz \
    build/linux-x64-bullseye-again/courier-*.tar.gz; then
    echo "ok   a second build of the Linux package gives the same bytes"
  else
    echo "FAIL a second build of the Linux package gives the same bytes"
    return 1
  fi
}

stage "format" format_check
stage "native build and tests" build_and_test native
stage "client modules (Python, Node.js, C#, C)" client_modules
stage "beside the real libraries (Linux)" real_libraries
stage "Linux release package" linux_package
stage "clang-tidy" tidy_check
stage "ASan+UBSan build and tests" build_and_test sanitize
stage "fuzzing" scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
stage "Windows builds and tests under Wine" scripts/test-windows.sh
stage "32-bit Windows in an emulated PC" scripts/test-windows-x86.sh

wait
if [ ${#failures[@]} -gt 0 ]; then
  echo "failed stages: ${failures[*]}"
fi
echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
