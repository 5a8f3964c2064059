#!/usr/bin/python3
"""The 32-bit calling convention, read from what the i686 compiler makes of courier's binding.

    thiscall_check.py SOURCE_DIR WORK_DIR

32-bit Windows cannot run here, so this reads the compiler's assembly instead. The library's
functions are __thiscall: the object in ECX, the other arguments on the stack, popped by the
function called. So:
  - each operation of UserStats and Friends must put the object in ECX and call through the
    object's table at 4 x the MSVC slot that platform/steam/abi.h gives it;
  - each function of a call-result binding that the library calls must pop its own arguments:
    Run(result) 4 bytes, Run(result, I/O failure, call) 16, GetCallbackSizeBytes() none, and
    report the record's size as the Windows library packs it (16 bytes for the find result).
"""

import re
import subprocess
import sys
from pathlib import Path

COMPILER = "i686-w64-mingw32-g++-posix"
OPERATIONS = {  # assembly label -> abi.h entry
    "__ZNK9UserStats14GetAchievementEPKcPb": "kUserStatsGetAchievement",
    "__ZNK9UserStats7GetStatEPKcPi": "kUserStatsGetStatInt32",
    "__ZNK9UserStats14SetAchievementEPKc": "kUserStatsSetAchievement",
    "__ZNK9UserStats7SetStatEPKci": "kUserStatsSetStatInt32",
    "__ZNK9UserStats13ResetAllStatsEb": "kUserStatsResetAllStats",
    "__ZNK9UserStats27IndicateAchievementProgressEPKcii": "kUserStatsIndicateAchievementProgress",
    "__ZNK9UserStats10StoreStatsEv": "kUserStatsStoreStats",
    "__ZNK9UserStats15FindLeaderboardEPKc": "kUserStatsFindLeaderboard",
    "__ZNK9UserStats22UploadLeaderboardScoreEy29ELeaderboardUploadScoreMethodiPKii":
        "kUserStatsUploadLeaderboardScore",
    "__ZNK7Friends28ActivateGameOverlayToWebPageEPKc": "kFriendsActivateGameOverlayToWebPage",
}
BINDING = "__ZN11CCallResultI8Receiver23LeaderboardFindResult_tE"
BINDING_RETURNS = {  # function -> the return that pops its stack arguments
    "3RunEPvS3_": "ret\t$4",
    "10RunForCallEPvS3_by": "ret\t$16",
    "20GetCallbackSizeBytesEPv": "ret",
}
BINDING_SOURCE = """#include "steam/call_result.h"
struct Receiver { void OnFound(LeaderboardFindResult_t*, bool) {} };
CCallbackBase* Make() {
  static CCallResult<Receiver, LeaderboardFindResult_t> binding;
  return binding.AsCallbackBase();
}
"""


def assembly(source_dir, source, work, name):
    out = work / f"{name}.s"
    subprocess.run([COMPILER, "-std=c++17", "-O2", f"-I{source_dir}/platform", f"-I{source_dir}",
                    "-S", "-o", str(out), str(source)], check=True)
    return out.read_text()


def body(text, label):
    """The instructions of one function, up to its first return or tail jump."""
    match = re.search(rf"^{re.escape(label)}:\n(.*?)\n\s*(ret\b[^\n]*|jmp\s+\*[^\n]*)",
                      text, re.S | re.M)
    return (match.group(1), match.group(2).strip()) if match else (None, None)


def main():
    source_dir, work = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    work.mkdir(parents=True, exist_ok=True)
    table = {name: int(msvc) for name, msvc, _ in re.findall(
        r"inline constexpr Slot (\w+) = \{(\d+), (\d+)\};",
        (source_dir / "platform/steam/abi.h").read_text())}
    failures = []

    interfaces = assembly(source_dir, source_dir / "platform/steam_interfaces.cpp", work, "ifaces")
    for label, entry in OPERATIONS.items():
        before, last = body(interfaces, label)
        expected = f"jmp\t*{4 * table[entry]}(%eax)"
        if before is None or "(%ecx), %ecx" not in before or last != expected:
            failures.append(f"{entry}: expected the object in ECX and `{expected}`, got {last!r}")

    binding_file = work / "binding.cpp"
    binding_file.write_text(BINDING_SOURCE)
    binding = assembly(source_dir, binding_file, work, "binding")
    for function, expected in BINDING_RETURNS.items():
        before, last = body(binding, BINDING + function)
        if last != expected:
            failures.append(f"CCallResult::{function}: ends with {last!r}, expected `{expected}`")
        if "GetCallbackSizeBytes" in function and (before is None or "$16, %eax" not in before):
            failures.append("GetCallbackSizeBytes does not report 16 bytes for the find result")

    for failure in failures:
        print("FAIL " + failure)
    if not failures:
        print(f"ok   {len(OPERATIONS)} operations and {len(BINDING_RETURNS)} binding functions "
              "follow __thiscall with the table's MSVC slots")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
