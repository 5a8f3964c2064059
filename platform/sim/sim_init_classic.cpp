// The initialiser of the releases up to SDK 1.57: SteamAPI_Init, true when ready.

#include "platform/sim/journal.h"
#include "platform/sim/sim_export.h"
#include "platform/sim/sim_settings.h"
#include "platform/steam/abi.h"

COURIER_SIM_EXPORT bool COURIER_CDECL SteamAPI_Init() {
  JournalLine("SteamAPI_Init").Write();
  return ReadSimSettings().init == InitOutcome::kOk;
}
