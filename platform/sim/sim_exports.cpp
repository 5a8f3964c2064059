// The entry points that every release of the platform's library exports, as the simulated platform
// provides them. The initialiser, which differs between release families, is in
// sim_init_classic.cpp or sim_init_internal.cpp.

#include "platform/sim/sim_export.h"
#include "platform/sim/sim_interfaces.h"
#include "platform/sim/sim_platform.h"
#include "platform/steam/abi.h"

COURIER_SIM_EXPORT void* COURIER_CDECL SteamClient() { return SimClient(); }

// A user and a pipe of different numbers, so that the journal tells them apart.
COURIER_SIM_EXPORT HSteamUser COURIER_CDECL SteamAPI_GetHSteamUser() { return 3; }

COURIER_SIM_EXPORT HSteamPipe COURIER_CDECL SteamAPI_GetHSteamPipe() { return 5; }

COURIER_SIM_EXPORT void COURIER_CDECL SteamAPI_RunCallbacks() { DeliverCompletedCalls(); }

COURIER_SIM_EXPORT void COURIER_CDECL SteamAPI_RegisterCallResult(void* binding,
                                                                  SteamAPICall_t call) {
  RegisterBinding(binding, call);
}

COURIER_SIM_EXPORT void COURIER_CDECL SteamAPI_UnregisterCallResult(void* binding,
                                                                    SteamAPICall_t call) {
  UnregisterBinding(binding, call);
}

COURIER_SIM_EXPORT void COURIER_CDECL SteamAPI_RegisterCallback(void* binding, int callbackId) {
  RegisterCallbackBinding(binding, callbackId);
}

COURIER_SIM_EXPORT void COURIER_CDECL SteamAPI_UnregisterCallback(void* binding) {
  UnregisterCallbackBinding(binding);
}
