#!/usr/bin/python3
"""Static checks of a Windows build: what a player's machine needs to run courier.exe.

    check_pe.py x86|x64 BUILD_DIR [COURIER_EXE]

Looks at app/courier.exe (or COURIER_EXE, such as a copy set up by courier-configure),
app/courier-doctor.exe, app/courier-configure.exe, score/courier-check.exe and the simulated
platform's four DLLs (app/, classic/, incomplete/, noinit/): machine and PE format, subsystem, the exact
DLLs imported (no mingw runtime DLL, no api-ms-win-crt-*, and never the platform's client library,
which the programs load at run time), stripped symbols, courier.exe's icon and manifest, and the
exact entry points each simulated DLL exports. Prints one line per failed check and exits with
status 1 if there was any.
"""

import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

import pefile

ARCHES = {
    # machine, optional header magic, the simulated platform's DLL
    "x86": (0x14C, 0x10B, "steam_api.dll"),
    "x64": (0x8664, 0x20B, "steam_api64.dll"),
}
GUI, CONSOLE = 2, 3
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "msvcrt.dll"}
COMMON_ENTRY_POINTS = {"SteamClient", "SteamAPI_GetHSteamUser", "SteamAPI_GetHSteamPipe",
                       "SteamAPI_RunCallbacks", "SteamAPI_RegisterCallResult",
                       "SteamAPI_UnregisterCallResult", "SteamAPI_RegisterCallback",
                       "SteamAPI_UnregisterCallback"}
# The simulated platform's DLLs: build folder, the exact entry points exported.
SIMULATED_LIBRARIES = {
    "app": {"SteamInternal_SteamAPI_Init"} | COMMON_ENTRY_POINTS,
    "classic": {"SteamAPI_Init"} | COMMON_ENTRY_POINTS,
    "incomplete": {"SteamAPI_Init"},
    "noinit": COMMON_ENTRY_POINTS,
}
ICON_SIZES = {16, 32, 48, 256}
MANIFEST_NS = "{urn:schemas-microsoft-com:asm.v3}"

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def imported_dlls(pe):
    entries = getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])
    return {entry.dll.decode("ascii").lower() for entry in entries}


def exported_names(pe):
    entries = getattr(pe, "DIRECTORY_ENTRY_EXPORT", None)
    if entries is None:
        return set()
    return {symbol.name.decode("ascii") if symbol.name else f"ordinal {symbol.ordinal}"
            for symbol in entries.symbols}


def resources_of_type(pe, type_id):
    """(name id, data bytes) of every language version of every resource of one type."""
    found = []
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for type_entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if type_entry.id != type_id:
            continue
        for name_entry in type_entry.directory.entries:
            for language_entry in name_entry.directory.entries:
                data = language_entry.data.struct
                found.append((name_entry.id, pe.get_data(data.OffsetToData, data.Size)))
    return found


def load(path):
    if not path.is_file():
        check(False, f"{path}: missing")
        return None
    return pefile.PE(str(path))


def check_format(pe, name, machine, magic, subsystem):
    check(pe.FILE_HEADER.Machine == machine,
          f"{name}: machine {pe.FILE_HEADER.Machine:#x}, expected {machine:#x}")
    check(pe.OPTIONAL_HEADER.Magic == magic,
          f"{name}: optional header magic {pe.OPTIONAL_HEADER.Magic:#x}, expected {magic:#x}")
    if subsystem is not None:
        check(pe.OPTIONAL_HEADER.Subsystem == subsystem,
              f"{name}: subsystem {pe.OPTIONAL_HEADER.Subsystem}, expected {subsystem}")
    check(pe.FILE_HEADER.NumberOfSymbols == 0, f"{name}: carries a symbol table (not stripped)")


def check_imports(pe, name, required, allowed):
    dlls = imported_dlls(pe)
    check(required <= dlls, f"{name}: imports {sorted(dlls)}, missing {sorted(required - dlls)}")
    check(dlls <= allowed, f"{name}: imports {sorted(dlls - allowed)}, which a player lacks")
    client = sorted(dll for dll in dlls if dll.startswith("steam_api"))
    check(not client, f"{name}: imports {client}; the client library must be loaded at run time")


def check_icon(pe, name):
    groups = resources_of_type(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
    check(len(groups) == 1, f"{name}: {len(groups)} icon groups, expected 1")
    icon_ids = {icon_id for icon_id, _ in resources_of_type(pe, pefile.RESOURCE_TYPE["RT_ICON"])}
    for _, data in groups:
        _, kind, count = struct.unpack_from("<HHH", data, 0)
        check(kind == 1, f"{name}: icon group of type {kind}")
        sizes = set()
        for i in range(count):
            width, height = struct.unpack_from("<BB", data, 6 + 14 * i)
            (icon_id,) = struct.unpack_from("<H", data, 6 + 14 * i + 12)
            check(width == height, f"{name}: icon image {width}x{height} is not square")
            check(icon_id in icon_ids, f"{name}: icon group names image {icon_id}, not present")
            sizes.add(width or 256)  # a width of 0 stands for 256
        check(sizes == ICON_SIZES,
              f"{name}: icon sizes {sorted(sizes)}, expected {sorted(ICON_SIZES)}")


def check_manifest(pe, name):
    manifests = resources_of_type(pe, pefile.RESOURCE_TYPE["RT_MANIFEST"])
    check(len(manifests) == 1, f"{name}: {len(manifests)} manifests, expected exactly 1")
    for manifest_id, data in manifests:
        check(manifest_id == 1, f"{name}: manifest id {manifest_id}, expected 1 (process manifest)")
        try:
            root = ElementTree.fromstring(data)
        except ElementTree.ParseError as error:
            check(False, f"{name}: manifest is not well-formed XML: {error}")
            continue
        levels = root.findall(f".//{MANIFEST_NS}requestedExecutionLevel")
        check(len(levels) == 1, f"{name}: {len(levels)} requestedExecutionLevel elements")
        for level in levels:
            check(level.get("level") == "asInvoker",
                  f"{name}: execution level {level.get('level')!r}, expected 'asInvoker'")
            check(level.get("uiAccess") == "false",
                  f"{name}: uiAccess {level.get('uiAccess')!r}, expected 'false'")


def project_version(build):
    """The version the build was configured with: the top-level project's."""
    cache = (build / "CMakeCache.txt").read_text(encoding="utf-8", errors="replace")
    found = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(\d+)\.(\d+)\.(\d+)$", cache, re.M)
    check(found, f"{build}/CMakeCache.txt: no CMAKE_PROJECT_VERSION")
    return tuple(int(part) for part in found.groups()) if found else (0, 0, 0)


def version_strings(pe):
    strings = {}
    for info in getattr(pe, "FileInfo", None) or []:
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                strings.update({key.decode(): value.decode() for key, value in
                                table.entries.items()})
    return strings


def check_version(pe, name, version):
    fixed = getattr(pe, "VS_FIXEDFILEINFO", None)
    check(fixed, f"{name}: no version resource")
    if not fixed:
        return
    major, minor, patch = version
    numbers = (major << 16 | minor, patch << 16)
    check((fixed[0].FileVersionMS, fixed[0].FileVersionLS) == numbers and
          (fixed[0].ProductVersionMS, fixed[0].ProductVersionLS) == numbers,
          f"{name}: numeric file or product version is not {major}.{minor}.{patch}.0")
    text = f"{major}.{minor}.{patch}"
    strings = version_strings(pe)
    expected = {"FileVersion": text, "ProductVersion": text, "ProductName": "courier",
                "OriginalFilename": name}
    wrong = {key: strings.get(key) for key, value in expected.items() if strings.get(key) != value}
    check(not wrong, f"{name}: version strings {wrong}, expected {expected}")
    check(strings.get("FileDescription", "").startswith(name.removesuffix(".exe") + ": "),
          f"{name}: file description {strings.get('FileDescription')!r}")


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in ARCHES:
        sys.exit("usage: check_pe.py x86|x64 BUILD_DIR [COURIER_EXE]")
    machine, magic, client_dll = ARCHES[sys.argv[1]]
    build = Path(sys.argv[2])
    version = project_version(build)

    courier = load(Path(sys.argv[3]) if len(sys.argv) == 4 else build / "app" / "courier.exe")
    if courier:
        check_format(courier, "courier.exe", machine, magic, GUI)
        check_imports(courier, "courier.exe", SYSTEM_DLLS, SYSTEM_DLLS)
        check_icon(courier, "courier.exe")
        check_manifest(courier, "courier.exe")
        check_version(courier, "courier.exe", version)

    for tool_path in ("app/courier-doctor.exe", "app/courier-configure.exe",
                      "score/courier-check.exe"):
        name = Path(tool_path).name
        tool = load(build / tool_path)
        if tool:
            check_format(tool, name, machine, magic, CONSOLE)
            check_imports(tool, name, {"kernel32.dll", "msvcrt.dll"}, SYSTEM_DLLS)
            check(len(resources_of_type(tool, pefile.RESOURCE_TYPE["RT_MANIFEST"])) <= 1,
                  f"{name}: more than one manifest")
            check_version(tool, name, version)

    for folder, entry_points in SIMULATED_LIBRARIES.items():
        name = f"{folder}/{client_dll}"
        client = load(build / folder / client_dll)
        if client:
            check_format(client, name, machine, magic, None)
            check_imports(client, name, {"kernel32.dll", "msvcrt.dll"}, SYSTEM_DLLS)
            exported = exported_names(client)
            check(exported == entry_points,
                  f"{name}: exports {sorted(exported - entry_points)} beyond its family's list "
                  f"and lacks {sorted(entry_points - exported)}")

    for failure in failures:
        print(f"FAIL {sys.argv[1]}: {failure}")
    if not failures:
        print(f"ok {sys.argv[1]}: courier.exe, courier-doctor.exe, courier-configure.exe, "
              "courier-check.exe and "
              f"{client_dll} in {', '.join(f'{folder}/' for folder in SIMULATED_LIBRARIES)}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
