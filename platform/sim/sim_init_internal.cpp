// The initialiser of the releases from SDK 1.58 on, which export no SteamAPI_Init:
// SteamInternal_SteamAPI_Init(versions to check, error text of 1024 bytes), 0 when ready.

#include <cstdio>

#include "sim/journal.h"
#include "sim/sim_export.h"
#include "sim/sim_settings.h"
#include "steam/abi.h"

COURIER_SIM_EXPORT int32_t COURIER_CDECL SteamInternal_SteamAPI_Init(const char* versions,
                                                                     char* errorText) {
  JournalLine("SteamInternal_SteamAPI_Init").Text(versions).Write();
  if (ReadSimSettings().initSucceeds) {
    return 0;
  }
  if (errorText != nullptr) {
    std::snprintf(errorText, 1024, "%s",
                  "The simulated platform was told to fail (COURIER_SIM_INIT=fail).");
  }
  return 1;  // a generic failure
}
