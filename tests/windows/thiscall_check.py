#!/usr/bin/python3
"""The 32-bit calling convention, read from what the i686 compiler makes of courier's binding.

    thiscall_check.py SOURCE_DIR WORK_DIR

32-bit Windows cannot run here, so this reads the compiler's assembly instead. The library's
functions are __thiscall: the object in ECX, the other arguments on the stack, popped by the
function called. So:
  - each operation of UserStats, Friends and Utils must put the object in ECX and call through the
    object's table at 4 x the MSVC slot that platform/steam/abi.h gives it. Each does so by a tail
    jump, which hands the library the very stack arguments the operation was given: the float
    SetStat hands on its float in the 4 bytes it came in, with no conversion on the way;
  - each function of a binding that the library calls must pop its own arguments:
    Run(record) 4 bytes, Run(result, I/O failure, call) 16, GetCallbackSizeBytes() none, and
    report the record's size as the Windows library packs it: 16 bytes for the find result and
    for GlobalAchievementPercentagesReady_t and GlobalStatsReceived_t, 24 for UserStatsReceived_t
    as another player's result and 8 for NumberOfCurrentPlayers_t (call-result bindings), 24 for
    UserStatsReceived_t, 144 for UserAchievementIconFetched_t and 20 for AvatarImageLoaded_t
    (bindings for a posted callback). A Run that
    ends in a tail jump to the handler pops what the handler pops: a member taking the record,
    which must itself end with `ret $4`.
"""

import re
import subprocess
import sys
from pathlib import Path

COMPILER = "i686-w64-mingw32-g++-posix"
OPERATIONS = {  # assembly label -> abi.h entry
    "__ZNK9UserStats19RequestCurrentStatsEv": "kUserStatsRequestCurrentStats",
    "__ZNK9UserStats7GetStatEPKcPf": "kUserStatsGetStatFloat",
    "__ZNK9UserStats7SetStatEPKcf": "kUserStatsSetStatFloat",
    "__ZNK9UserStats18GetNumAchievementsEv": "kUserStatsGetNumAchievements",
    "__ZNK9UserStats18GetAchievementNameEj": "kUserStatsGetAchievementName",
    "__ZNK9UserStats14GetAchievementEPKcPb": "kUserStatsGetAchievement",
    "__ZNK9UserStats7GetStatEPKcPi": "kUserStatsGetStatInt32",
    "__ZNK9UserStats14SetAchievementEPKc": "kUserStatsSetAchievement",
    "__ZNK9UserStats16ClearAchievementEPKc": "kUserStatsClearAchievement",
    "__ZNK9UserStats7SetStatEPKci": "kUserStatsSetStatInt32",
    "__ZNK9UserStats13ResetAllStatsEb": "kUserStatsResetAllStats",
    "__ZNK9UserStats27IndicateAchievementProgressEPKcii": "kUserStatsIndicateAchievementProgress",
    "__ZNK9UserStats10StoreStatsEv": "kUserStatsStoreStats",
    "__ZNK9UserStats15FindLeaderboardEPKc": "kUserStatsFindLeaderboard",
    "__ZNK9UserStats22UploadLeaderboardScoreEy29ELeaderboardUploadScoreMethodiPKii":
        "kUserStatsUploadLeaderboardScore",
    "__ZNK7Friends28ActivateGameOverlayToWebPageEPKc": "kFriendsActivateGameOverlayToWebPage",
    "__ZNK7Friends19ActivateGameOverlayEPKc": "kFriendsActivateGameOverlay",
    "__ZNK7Friends20GetSmallFriendAvatarEy": "kFriendsGetSmallFriendAvatar",
    "__ZNK7Friends21GetMediumFriendAvatarEy": "kFriendsGetMediumFriendAvatar",
    "__ZNK7Friends20GetLargeFriendAvatarEy": "kFriendsGetLargeFriendAvatar",
    "__ZNK9UserStats27GetAchievementAndUnlockTimeEPKcPbPj": "kUserStatsGetAchievementAndUnlockTime",
    "__ZNK9UserStats30GetAchievementDisplayAttributeEPKcS1_":
        "kUserStatsGetAchievementDisplayAttribute",
    "__ZNK9UserStats35RequestGlobalAchievementPercentagesEv":
        "kUserStatsRequestGlobalAchievementPercentages",
    "__ZNK9UserStats29GetAchievementAchievedPercentEPKcPf":
        "kUserStatsGetAchievementAchievedPercent",
    "__ZNK9UserStats18GetAchievementIconEPKc": "kUserStatsGetAchievementIcon",
    "__ZNK9UserStats18RequestGlobalStatsEi": "kUserStatsRequestGlobalStats",
    "__ZNK9UserStats13GetGlobalStatEPKcPx": "kUserStatsGetGlobalStatInt64",
    "__ZNK9UserStats13GetGlobalStatEPKcPd": "kUserStatsGetGlobalStatDouble",
    "__ZNK9UserStats20GetGlobalStatHistoryEPKcPxj": "kUserStatsGetGlobalStatHistoryInt64",
    "__ZNK9UserStats20GetGlobalStatHistoryEPKcPdj": "kUserStatsGetGlobalStatHistoryDouble",
    "__ZNK9UserStats16RequestUserStatsEy": "kUserStatsRequestUserStats",
    "__ZNK9UserStats11GetUserStatEyPKcPi": "kUserStatsGetUserStatInt32",
    "__ZNK9UserStats11GetUserStatEyPKcPf": "kUserStatsGetUserStatFloat",
    "__ZNK9UserStats31GetUserAchievementAndUnlockTimeEyPKcPbPj":
        "kUserStatsGetUserAchievementAndUnlockTime",
    "__ZNK9UserStats34DownloadLeaderboardEntriesForUsersEyPKyi":
        "kUserStatsDownloadLeaderboardEntriesForUsers",
    "__ZNK9UserStats25GetNumberOfCurrentPlayersEv": "kUserStatsGetNumberOfCurrentPlayers",
    "__ZNK5Utils12GetImageSizeEiPjS0_": "kUtilsGetImageSize",
    "__ZNK5Utils12GetImageRGBAEiPhi": "kUtilsGetImageRGBA",
}
FLOAT_SET = "__ZNK9UserStats7SetStatEPKcf"
# x87 and SSE instructions: a float converted or moved on its way to the library.
FLOAT_WORK = re.compile(r"^\s*(f[a-z]+|cvt[a-z0-9]+|mov(ss|sd|d)|pxor|xorps)\s", re.M)
BINDINGS = {  # label prefix -> the record's size as the Windows library packs it, the handler
    "__ZN11CCallResultI8Receiver23LeaderboardFindResult_tE":
        (16, "__ZN8Receiver7OnFoundEP23LeaderboardFindResult_tb"),
    "__ZN9CCallbackI8Receiver19UserStatsReceived_tE":
        (24, "__ZN8Receiver10OnReceivedEP19UserStatsReceived_t"),
    "__ZN11CCallResultI8Receiver35GlobalAchievementPercentagesReady_tE":
        (16, "__ZN8Receiver7OnReadyEP35GlobalAchievementPercentagesReady_tb"),
    "__ZN11CCallResultI8Receiver21GlobalStatsReceived_tE":
        (16, "__ZN8Receiver9OnTotalsEP21GlobalStatsReceived_tb"),
    "__ZN11CCallResultI8Receiver19UserStatsReceived_tE":
        (24, "__ZN8Receiver9OnAnotherEP19UserStatsReceived_tb"),
    "__ZN11CCallResultI8Receiver24NumberOfCurrentPlayers_tE":
        (8, "__ZN8Receiver9OnCountedEP24NumberOfCurrentPlayers_tb"),
    "__ZN9CCallbackI8Receiver28UserAchievementIconFetched_tE":
        (144, "__ZN8Receiver9OnFetchedEP28UserAchievementIconFetched_t"),
    "__ZN9CCallbackI8Receiver19AvatarImageLoaded_tE":
        (20, "__ZN8Receiver8OnLoadedEP19AvatarImageLoaded_t"),
}
BINDING_RETURNS = {  # function -> the return that pops its stack arguments
    "3RunEPvS3_": "ret\t$4",
    "10RunForCallEPvS3_by": "ret\t$16",
    "20GetCallbackSizeBytesEPv": "ret",
}
BINDING_SOURCE = """#include "steam/call_result.h"
struct Receiver {
  void OnFound(LeaderboardFindResult_t*, bool) {}
  void OnReceived(UserStatsReceived_t*) {}
  void OnReady(GlobalAchievementPercentagesReady_t*, bool) {}
  void OnFetched(UserAchievementIconFetched_t*) {}
  void OnTotals(GlobalStatsReceived_t*, bool) {}
  void OnLoaded(AvatarImageLoaded_t*) {}
  void OnAnother(UserStatsReceived_t*, bool) {}
  void OnCounted(NumberOfCurrentPlayers_t*, bool) {}
};
CCallbackBase* Make() {
  static CCallResult<Receiver, LeaderboardFindResult_t> binding;
  return binding.AsCallbackBase();
}
CCallbackBase* MakeShares() {
  static CCallResult<Receiver, GlobalAchievementPercentagesReady_t> binding;
  return binding.AsCallbackBase();
}
CCallbackBase* MakeTotals() {
  static CCallResult<Receiver, GlobalStatsReceived_t> binding;
  return binding.AsCallbackBase();
}
CCallbackBase* MakeAnother() {
  static CCallResult<Receiver, UserStatsReceived_t> binding;
  return binding.AsCallbackBase();
}
CCallbackBase* MakeCounted() {
  static CCallResult<Receiver, NumberOfCurrentPlayers_t> binding;
  return binding.AsCallbackBase();
}
CCallbackBase* MakePosted(Receiver* receiver) {
  static CCallback<Receiver, UserStatsReceived_t> binding(receiver, &Receiver::OnReceived);
  return binding.AsCallbackBase();
}
CCallbackBase* MakeIconFetched(Receiver* receiver) {
  static CCallback<Receiver, UserAchievementIconFetched_t> binding(receiver, &Receiver::OnFetched);
  return binding.AsCallbackBase();
}
CCallbackBase* MakeAvatarLoaded(Receiver* receiver) {
  static CCallback<Receiver, AvatarImageLoaded_t> binding(receiver, &Receiver::OnLoaded);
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
        offset = 4 * table[entry]
        expected = f"jmp\t*{offset or ''}(%eax)"
        if before is None or "(%ecx), %ecx" not in before or last != expected:
            failures.append(f"{entry}: expected the object in ECX and `{expected}`, got {last!r}")
    before, _ = body(interfaces, FLOAT_SET)
    if before is not None and FLOAT_WORK.search(before):
        failures.append("the float SetStat works on its float before the library gets it:\n"
                        + before)

    binding_file = work / "binding.cpp"
    binding_file.write_text(BINDING_SOURCE)
    binding = assembly(source_dir, binding_file, work, "binding")
    for prefix, (size, handler) in BINDINGS.items():
        kind = prefix[3:prefix.index("I")]
        for function, expected in BINDING_RETURNS.items():
            before, last = body(binding, prefix + function)
            # A tail jump to the handler pops what the handler pops.
            if last is not None and last.startswith("jmp"):
                popped = body(binding, handler)[1] if "Run" in function else None
            else:
                popped = last
            if popped != expected:
                failures.append(f"{kind}::{function}: ends with {last!r}, then {popped!r}; "
                                f"expected `{expected}`")
            if "GetCallbackSizeBytes" in function and (before is None
                                                       or f"${size}, %eax" not in before):
                failures.append(f"{kind}::GetCallbackSizeBytes does not report {size} bytes")

    for failure in failures:
        print("FAIL " + failure)
    if not failures:
        print(f"ok   {len(OPERATIONS)} operations and {len(BINDINGS) * len(BINDING_RETURNS)} "
              "binding functions follow __thiscall with the table's MSVC slots")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
