#!/usr/bin/env bash
# Runs inside the emulated PC (scripts/test-windows-x86.sh boots it): the 32-bit Windows programs
# of the release build under the guest's 32-bit Wine, in one boot and one Wine prefix.
#
#   in_emulated_pc.sh SHARE
#
# SHARE is the folder the host shares, holding repo/ (the test scripts), build/windows-x86 and
# build/windows-x64 (the built programs and DLLs, with their CMakeCache.txt), real/ (the cache of
# scripts/fetch-real-libraries.sh), launch.exe, courier_client.exe, pid_keeper.exe and
# steamclient.dll (the stand-in platform client; all four built for i686 on the host). Each step
# has a time limit of its own; its output goes to the console. Ends with a
# PASS/FAIL line per step, written to SHARE/summary too, and status 1 if any step failed.
set -uo pipefail

share=$1
repo="$share/repo"
work=/tmp/work
mkdir -p "$work"
# Every program runs from the guest's own disk: the guest's Wine maps a large program straight from
# the shared folder wrongly, and it dies at its first instruction (seen with the 1.2 MB
# courier-configure.exe; the small launch.exe ran), so the built files are copied first.
files=/tmp/files
mkdir -p "$files"
cp -r "$share/build" "$share/real" "$share/launch.exe" "$share/courier_client.exe" \
  "$share/fake_session.exe" "$share/pid_keeper.exe" "$share/steamclient.dll" "$files/"
x86="$files/build/windows-x86"
x64="$files/build/windows-x64"

# The prefix was made in the guest image when it was built, with Wine's relay trace limited to
# MessageBoxA (see scripts/emulated-pc/build-image.sh).
export WINEARCH=win32 WINEPREFIX=/opt/courier-prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
wineserver=/usr/lib/wine/wineserver

summary=()
failed=0
step() {
  local name=$1 limit=$2
  shift 2
  local start=$SECONDS
  echo "== $name"
  if timeout -k 10 "$limit" "$@"; then
    summary+=("PASS  $name ($((SECONDS - start)) s)")
  else
    summary+=("FAIL  $name ($((SECONDS - start)) s, status $?)")
    failed=1
  fi
}

# Kept up between runs: each program then starts in a second or so instead of ten.
"$wineserver" -p
step "32-bit Wine starts" 900 /usr/lib/wine/wine cmd /c exit 0

# A step that runs beside the others: the emulated PC has two processors, and one step's programs
# keep only one of them busy. Its output is kept and shown when it is collected.
names=()
pids=()
starts=()
beside() {
  local name=$1 limit=$2
  shift 2
  echo "== $name (beside the steps that follow)"
  timeout -k 10 "$limit" "$@" >"$work/beside-${#pids[@]}.log" 2>&1 &
  names+=("$name")
  pids+=($!)
  starts+=("$SECONDS")
}
collect() {
  local i
  for i in "${!pids[@]}"; do
    echo "== ${names[$i]} (run beside the other steps)"
    if wait "${pids[$i]}"; then
      summary+=("PASS  ${names[$i]} ($((SECONDS - starts[i])) s)")
    else
      summary+=("FAIL  ${names[$i]} ($((SECONDS - starts[i])) s, status $?)")
      failed=1
    fi
    cat "$work/beside-$i.log"
  done
}

# The result time limit, on copies of the release's courier.exe set to one and two seconds by its
# courier-configure.exe: the cases wait mostly asleep, with a generous slack for the emulated
# processor.
beside "result time limit" 900 python3 "$repo/tests/windows/timeout_e2e.py" --arch x86 "$x86" \
  "$files/launch.exe" "$work/timeout" 120
# The largest step, beside the rest. It loads only the simulated steam_api.dll, so the stand-in
# client that a later step registers in the prefix does not reach it.
beside "end to end, both simulated families" 2400 python3 "$repo/tests/windows/run_e2e.py" \
  --arch x86 "$x86" "$x64" "$files/launch.exe" "$work/e2e"

step "beside the real 32-bit library of SDK 1.37" 900 python3 \
  "$repo/tests/windows/real_libraries.py" --arch x86 "$x86/app" "$x64/app" "$work/real" "$files/real"
# After the step above, which needs the library to find no client: this one makes it find the
# stand-in (and removes it from the prefix when done).
step "beside the real 32-bit library of SDK 1.37, with a stand-in client" 1500 python3 \
  "$repo/tests/windows/beside_client.py" --arch x86 "$x86/app" "$x86/score/courier-check.exe" \
  "$x86/app/courier-configure.exe" "$files/steamclient.dll" "$files/launch.exe" \
  "$files/pid_keeper.exe" "$work/beside-client" "$files/real"
step "courier-configure" 900 python3 "$repo/tests/windows/configure_e2e.py" --arch x86 "$x86" \
  "$x64" "$files/launch.exe" "$work/configure"
step "C example" 900 bash "$repo/tests/examples/run_c_example.sh" --arch x86 "$x86" \
  "$work/c-example" "$files/courier_client.exe"
collect

"$wineserver" -k
printf '%s\n' "${summary[@]}" | tee "$share/summary"
exit "$failed"
