#include "app/run.h"

#include <cstdio>
#include <new>
#include <stdexcept>

#include "app/verb_table.h"
#include "platform/steam_platform.h"
#include "settings/settings.h"
#include "stats/store_stats.h"

namespace {

int RunCommand(const ArgumentList& arguments) {
  if (LoadPlatformLibrary() != PlatformLibrary::kReady) {
    return kExitNoPlatformLibrary;
  }
  if (!SteamAPI_Init()) {
    return kExitNotInitialised;
  }
  if (arguments.Count() == 0) {
    return kExitDone;
  }
  const RunSettings settings = SettingsOfThisBuild();
  VerbEnding ending{kExitDone, true};
  try {
    ending = CarryOutVerb(arguments, settings);
  } catch (const std::out_of_range&) {
    // A verb given too few elements has made none of its operations; storing statistics now
    // would report success for a command that did nothing.
    return kExitTooFewElements;
  }
  // Statistics are stored after every ending of the verb, a refused or failed one included (not
  // after a verb that only reads, or one that found its input unusable and did nothing); a missing
  // interface here wins over the verb's own ending, and the verb's own ending wins over whatever
  // becomes of the store, which comes last (protocol/exit_status.h).
  if (!ending.store) {
    return ending.status;
  }
  const UserStats stats = SteamUserStats();
  if (!stats) {
    return kExitNoInterface;
  }
  return StatusAfterStore(ending.status, StoreStatistics(stats, settings.storeConfirmationSeconds));
}

}  // namespace

int Run(const ArgumentList& arguments) {
  try {
    return RunCommand(arguments);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

int OutOfMemory() {
  std::fputs("courier: out of memory\n", stderr);
  return kExitOutOfMemory;
}
