#!/usr/bin/python3
"""The slot table in platform/steam/abi.h, proved against real releases of the platform library.

    flat_slots.py SOURCE_DIR LIBRARY_CACHE

The library of SDK 1.37 serves the interface versions courier asks for (ISteamUserStats 011,
ISteamFriends 015, ISteamUser 019, ISteamUtils 008) and also exports a flat C function for each interface function, which does
nothing but call through the object's table: `mov eax, [this]; call [eax + 4 * slot]`. Reading the
offset in each of those functions gives the slot that the library's own compiler chose: MSVC in
the two Windows DLLs, GCC in the Linux library. Each must equal the table's number for that
compiler. The same code shows how each compiler returns and passes a CSteamID (ABI_TRAPS).
Needs python3-capstone and python3-pefile.
"""

import re
import subprocess
import sys
from pathlib import Path

import capstone
import pefile
from capstone import x86

# The flat function of each table entry (SDK 1.37 names the int32 forms of GetStat and SetStat
# plainly; the float forms end in 0).
FLAT = {
    "kClientGetISteamFriends": "SteamAPI_ISteamClient_GetISteamFriends",
    "kClientGetISteamUserStats": "SteamAPI_ISteamClient_GetISteamUserStats",
    "kUserStatsRequestCurrentStats": "SteamAPI_ISteamUserStats_RequestCurrentStats",
    "kUserStatsGetStatInt32": "SteamAPI_ISteamUserStats_GetStat",
    "kUserStatsGetStatFloat": "SteamAPI_ISteamUserStats_GetStat0",
    "kUserStatsSetStatInt32": "SteamAPI_ISteamUserStats_SetStat",
    "kUserStatsSetStatFloat": "SteamAPI_ISteamUserStats_SetStat0",
    "kUserStatsGetAchievement": "SteamAPI_ISteamUserStats_GetAchievement",
    "kUserStatsSetAchievement": "SteamAPI_ISteamUserStats_SetAchievement",
    "kUserStatsClearAchievement": "SteamAPI_ISteamUserStats_ClearAchievement",
    "kUserStatsStoreStats": "SteamAPI_ISteamUserStats_StoreStats",
    "kUserStatsIndicateAchievementProgress": "SteamAPI_ISteamUserStats_IndicateAchievementProgress",
    "kUserStatsGetNumAchievements": "SteamAPI_ISteamUserStats_GetNumAchievements",
    "kUserStatsGetAchievementName": "SteamAPI_ISteamUserStats_GetAchievementName",
    "kUserStatsResetAllStats": "SteamAPI_ISteamUserStats_ResetAllStats",
    "kUserStatsFindLeaderboard": "SteamAPI_ISteamUserStats_FindLeaderboard",
    "kUserStatsUploadLeaderboardScore": "SteamAPI_ISteamUserStats_UploadLeaderboardScore",
    "kFriendsActivateGameOverlayToWebPage": "SteamAPI_ISteamFriends_ActivateGameOverlayToWebPage",
    "kFriendsActivateGameOverlay": "SteamAPI_ISteamFriends_ActivateGameOverlay",
    "kClientGetISteamUser": "SteamAPI_ISteamClient_GetISteamUser",
    "kUserStatsFindOrCreateLeaderboard": "SteamAPI_ISteamUserStats_FindOrCreateLeaderboard",
    "kUserStatsGetLeaderboardEntryCount": "SteamAPI_ISteamUserStats_GetLeaderboardEntryCount",
    "kUserStatsGetLeaderboardSortMethod": "SteamAPI_ISteamUserStats_GetLeaderboardSortMethod",
    "kUserStatsGetLeaderboardDisplayType": "SteamAPI_ISteamUserStats_GetLeaderboardDisplayType",
    "kUserStatsDownloadLeaderboardEntries": "SteamAPI_ISteamUserStats_DownloadLeaderboardEntries",
    "kUserStatsGetDownloadedLeaderboardEntry":
        "SteamAPI_ISteamUserStats_GetDownloadedLeaderboardEntry",
    "kFriendsGetFriendPersonaName": "SteamAPI_ISteamFriends_GetFriendPersonaName",
    "kFriendsRequestUserInformation": "SteamAPI_ISteamFriends_RequestUserInformation",
    "kFriendsGetSmallFriendAvatar": "SteamAPI_ISteamFriends_GetSmallFriendAvatar",
    "kFriendsGetMediumFriendAvatar": "SteamAPI_ISteamFriends_GetMediumFriendAvatar",
    "kFriendsGetLargeFriendAvatar": "SteamAPI_ISteamFriends_GetLargeFriendAvatar",
    "kUserGetSteamID": "SteamAPI_ISteamUser_GetSteamID",
    "kUserStatsGetAchievementAndUnlockTime": "SteamAPI_ISteamUserStats_GetAchievementAndUnlockTime",
    "kUserStatsGetAchievementDisplayAttribute":
        "SteamAPI_ISteamUserStats_GetAchievementDisplayAttribute",
    "kUserStatsRequestGlobalAchievementPercentages":
        "SteamAPI_ISteamUserStats_RequestGlobalAchievementPercentages",
    "kUserStatsGetAchievementAchievedPercent":
        "SteamAPI_ISteamUserStats_GetAchievementAchievedPercent",
    "kUserStatsGetAchievementIcon": "SteamAPI_ISteamUserStats_GetAchievementIcon",
    "kUserStatsDownloadLeaderboardEntriesForUsers":
        "SteamAPI_ISteamUserStats_DownloadLeaderboardEntriesForUsers",
    "kUserStatsGetNumberOfCurrentPlayers": "SteamAPI_ISteamUserStats_GetNumberOfCurrentPlayers",
    "kClientGetISteamUtils": "SteamAPI_ISteamClient_GetISteamUtils",
    "kUtilsGetImageSize": "SteamAPI_ISteamUtils_GetImageSize",
    "kUtilsGetImageRGBA": "SteamAPI_ISteamUtils_GetImageRGBA",
    # The int64 forms named plainly, the double forms ending in 0.
    "kUserStatsRequestGlobalStats": "SteamAPI_ISteamUserStats_RequestGlobalStats",
    "kUserStatsGetGlobalStatInt64": "SteamAPI_ISteamUserStats_GetGlobalStat",
    "kUserStatsGetGlobalStatDouble": "SteamAPI_ISteamUserStats_GetGlobalStat0",
    "kUserStatsGetGlobalStatHistoryInt64": "SteamAPI_ISteamUserStats_GetGlobalStatHistory",
    "kUserStatsGetGlobalStatHistoryDouble": "SteamAPI_ISteamUserStats_GetGlobalStatHistory0",
    "kUserStatsRequestUserStats": "SteamAPI_ISteamUserStats_RequestUserStats",
    "kUserStatsGetUserStatInt32": "SteamAPI_ISteamUserStats_GetUserStat",
    "kUserStatsGetUserStatFloat": "SteamAPI_ISteamUserStats_GetUserStat0",
    "kUserStatsGetUserAchievementAndUnlockTime":
        "SteamAPI_ISteamUserStats_GetUserAchievementAndUnlockTime",
}
LIBRARIES = [  # file, compiler column, bits
    ("sdk-1.37/win32/steam_api.dll", "msvc", 32),
    ("sdk-1.37/win64/steam_api64.dll", "msvc", 64),
    ("sdk-1.37/linux64/libsteam_api.so", "gcc", 64),
]


def slot_table(source):
    text = (Path(source) / "platform/steam/abi.h").read_text()
    table = {name: {"msvc": int(msvc), "gcc": int(gcc)} for name, msvc, gcc in
             re.findall(r"inline constexpr Slot (\w+) = \{(\d+), (\d+)\};", text)}
    missing = set(FLAT) - set(table)
    if missing:
        sys.exit(f"abi.h lacks {sorted(missing)}")
    return table


class Image:
    """Exported functions' code, by name, from a PE or ELF file."""

    def __init__(self, path):
        self.data = path.read_bytes()
        self.is_pe = path.suffix == ".dll"
        if self.is_pe:
            self.pe = pefile.PE(data=self.data, fast_load=True)
            self.pe.parse_data_directories(
                directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXPORT"]])
            self.exports = {s.name.decode(): s.address
                            for s in self.pe.DIRECTORY_ENTRY_EXPORT.symbols if s.name}
        else:
            listing = subprocess.run(["nm", "-D", "--defined-only", str(path)], check=True,
                                     capture_output=True, text=True).stdout
            self.exports = {f[2]: int(f[0], 16) for f in map(str.split, listing.splitlines())
                            if len(f) == 3}
            self.segments = []
            out = subprocess.run(["readelf", "-lW", str(path)], check=True, capture_output=True,
                                 text=True).stdout
            for line in out.splitlines():
                fields = line.split()
                if fields and fields[0] == "LOAD":
                    offset, address, size = (int(fields[i], 16) for i in (1, 2, 4))
                    self.segments.append((address, offset, size))

    def code(self, name, length=96):
        address = self.exports[name]
        if self.is_pe:
            offset = self.pe.get_offset_from_rva(address)
        else:
            offset = next(o + address - a for a, o, s in self.segments if a <= address < a + s)
        return address, self.data[offset:offset + length]


def table_offset(image, bits, name):
    """The offset into the object's table that the flat function calls through, or None."""
    mode = capstone.CS_MODE_64 if bits == 64 else capstone.CS_MODE_32
    disassembler = capstone.Cs(capstone.CS_ARCH_X86, mode)
    disassembler.detail = True
    address, code = image.code(name)
    tables, functions = set(), {}
    plain = (0, x86.X86_REG_RIP, x86.X86_REG_ESP, x86.X86_REG_EBP, x86.X86_REG_RSP,
             x86.X86_REG_RBP)
    for instruction in disassembler.disasm(code, address):
        operands = instruction.operands
        if (instruction.mnemonic == "mov" and len(operands) == 2
                and operands[0].type == x86.X86_OP_REG and operands[1].type == x86.X86_OP_MEM):
            memory, target = operands[1].mem, operands[0].reg
            if memory.base in tables and memory.index == 0:
                functions[target] = memory.disp  # a function read from the table
                tables.discard(target)
                continue
            if memory.base not in plain and memory.disp == 0 and memory.index == 0:
                tables.add(target)  # the table's address, read from the object
                functions.pop(target, None)
                continue
        if instruction.mnemonic in ("call", "jmp") and operands:
            operand = operands[0]
            if operand.type == x86.X86_OP_MEM and operand.mem.base in tables:
                return operand.mem.disp
            if operand.type == x86.X86_OP_REG and operand.reg in functions:
                return functions[operand.reg]
            if instruction.mnemonic == "call" or instruction.mnemonic == "jmp":
                tables.clear()
                functions.clear()
        if instruction.mnemonic == "ret":
            break
    return None


def call_shape(image, bits, name):
    """How the flat function calls through the table: the values it pushes, whether it loads a
    stack address into a register it then hands over (lea), and whether, after the call, it
    reads its result through the address the call returned."""
    mode = capstone.CS_MODE_64 if bits == 64 else capstone.CS_MODE_32
    disassembler = capstone.Cs(capstone.CS_ARCH_X86, mode)
    disassembler.detail = True
    address, code = image.code(name)
    pushes, stack_address, called, read_through_result = 0, False, False, False
    frame = (x86.X86_REG_ESP, x86.X86_REG_EBP, x86.X86_REG_RSP, x86.X86_REG_RBP)
    returned = (x86.X86_REG_EAX, x86.X86_REG_RAX, x86.X86_REG_EDX)
    for instruction in disassembler.disasm(code, address):
        operands = instruction.operands
        if not called:
            if instruction.mnemonic == "push" and instruction.op_str not in ("ebp", "rbp"):
                pushes += 1
            if (instruction.mnemonic == "lea" and operands[1].type == x86.X86_OP_MEM
                    and operands[1].mem.base in frame):
                stack_address = True
            if instruction.mnemonic in ("call", "jmp"):
                called = True
                if instruction.mnemonic == "jmp":
                    break
        elif (instruction.mnemonic == "mov" and len(operands) == 2
              and operands[1].type == x86.X86_OP_MEM and operands[1].mem.base in returned):
            read_through_result = True
        if instruction.mnemonic == "ret":
            break
    return pushes, stack_address, read_through_result


# The two ways a CSteamID crosses a call, read from the released libraries' own code: returned by
# GetSteamID (MSVC: through a hidden pointer to the caller's stack, the result then read through
# the pointer handed back; GCC: in a register, nothing passed, nothing read after), and passed by
# value to RequestUserInformation (32-bit MSVC: pushed as 8 bytes, two pushes, then the bool's
# push; 64-bit: in a register, nothing pushed). platform/steam/abi.h's kClassReturnedThroughPointer
# and courier's by-value calls depend on exactly this.
ABI_TRAPS = [  # library, flat function, (pushes, stack address handed over, result read through)
    ("sdk-1.37/win32/steam_api.dll", 32, "SteamAPI_ISteamUser_GetSteamID", (1, True, True)),
    ("sdk-1.37/win64/steam_api64.dll", 64, "SteamAPI_ISteamUser_GetSteamID", (0, True, True)),
    ("sdk-1.37/linux64/libsteam_api.so", 64, "SteamAPI_ISteamUser_GetSteamID", (0, False, False)),
    ("sdk-1.37/win32/steam_api.dll", 32, "SteamAPI_ISteamFriends_RequestUserInformation",
     (3, False, False)),
    ("sdk-1.37/win64/steam_api64.dll", 64, "SteamAPI_ISteamFriends_RequestUserInformation",
     (0, False, False)),
    ("sdk-1.37/linux64/libsteam_api.so", 64, "SteamAPI_ISteamFriends_RequestUserInformation",
     (0, False, False)),
]


def abi_trap_failures(cache, table):
    failures = 0
    for relative, bits, flat, expected in ABI_TRAPS:
        got = call_shape(Image(Path(cache) / relative), bits, flat)
        ok = got == expected
        failures += not ok
        print(f"{'ok  ' if ok else 'FAIL'} {relative}: {flat} pushes {got[0]}, stack address "
              f"handed over {got[1]}, result read through the returned address {got[2]}")
    abi = (Path(table) / "platform/steam/abi.h").read_text()
    declared = re.search(r"kClassReturnedThroughPointer = (!?)kMsvcLayout;", abi)
    ok = declared is not None and declared.group(1) == ""
    failures += not ok
    print(f"{'ok  ' if ok else 'FAIL'} abi.h returns a class through a hidden pointer exactly on "
          f"the MSVC layout")
    return failures


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: flat_slots.py SOURCE_DIR LIBRARY_CACHE")
    table = slot_table(sys.argv[1])
    failures = 0
    for relative, compiler, bits in LIBRARIES:
        image = Image(Path(sys.argv[2]) / relative)
        for entry, flat in FLAT.items():
            offset = table_offset(image, bits, flat)
            slot = None if offset is None else offset // (bits // 8)
            expected = table[entry][compiler]
            ok = slot == expected
            failures += not ok
            print(f"{'ok  ' if ok else 'FAIL'} {relative}: {entry} slot {slot}, table {expected}")
    failures += abi_trap_failures(sys.argv[2], sys.argv[1])
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
