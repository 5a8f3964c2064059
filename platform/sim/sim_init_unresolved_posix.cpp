// The initialiser of a library that cannot be used: SteamAPI_Init calls a function that no library
// defines. Loaded with every symbol bound at once, as courier loads the platform's library, it is
// refused; bound lazily, the process would die in the dynamic linker at the first call.

#include "platform/sim/sim_export.h"
#include "platform/steam/abi.h"

extern "C" bool CourierSim_DefinedNowhere();

COURIER_SIM_EXPORT bool COURIER_CDECL SteamAPI_Init() { return CourierSim_DefinedNowhere(); }
