#pragma once

// The loaded platform library and its resolved entry points, for this folder's own use (the
// interfaces, the call-result functions and courier-doctor). Code outside platform/ uses
// platform/steam_platform.h.

#include <string>
#include <vector>

#include "platform/library_loader.h"
#include "platform/steam/abi.h"
#include "platform/steam_platform.h"

// The entry points courier uses, each null until resolved. Every release of the library exports
// those without a comment; of the two initialisers, a release exports one or the other.
struct EntryPoints {
  bool(COURIER_CDECL* init)() = nullptr;                             // up to SDK 1.57
  int32(COURIER_CDECL* internalInit)(const char*, char*) = nullptr;  // SDK 1.58 on
  void*(COURIER_CDECL* client)() = nullptr;
  HSteamUser(COURIER_CDECL* getUser)() = nullptr;
  HSteamPipe(COURIER_CDECL* getPipe)() = nullptr;
  void(COURIER_CDECL* registerCallResult)(void*, SteamAPICall_t) = nullptr;
  void(COURIER_CDECL* unregisterCallResult)(void*, SteamAPICall_t) = nullptr;
  void(COURIER_CDECL* runCallbacks)() = nullptr;
  void(COURIER_CDECL* registerCallback)(void*, int) = nullptr;
  void(COURIER_CDECL* unregisterCallback)(void*) = nullptr;
};

// One entry point as it was looked up, for reports.
struct EntryPointLookup {
  const char* name;
  bool found;
  bool needed;  // false for the initialiser that the library's release does not use
};

struct PlatformBinding {
  PlatformLibrary state = PlatformLibrary::kMissing;
  LoadedLibrary library;
  EntryPoints entries;
  std::vector<EntryPointLookup> lookups;
};

// The binding made by LoadPlatformLibrary(At); kMissing with no library before either is called.
const PlatformBinding& CurrentPlatformBinding();

// Initialises the platform, as SteamAPI_Init does, and puts the library's own words on a failure
// into *message where the release gives any (left empty otherwise).
bool InitPlatform(std::string* message);

// The name of the initialiser the bound library exports, or null when nothing is bound.
const char* InitialiserName();
