#pragma once

#include <cstdint>

#include "sim/sim_export.h"
#include "steam/steam_types.h"

// The simulated platform's asynchronous calls: a call started now is completed by the N-th
// SteamAPI_RunCallbacks after it (COURIER_SIM_PUMPS) and delivered to the binding registered
// for it, inside that SteamAPI_RunCallbacks, on the calling thread. A binding is the address the
// program registered, read as the platform's library reads a CCallbackBase.

// Starts a call whose result is the given record; hands back its handle (1, 2, 3, ...). A call
// started with delivered false never completes.
SteamAPICall_t StartFindCall(const LeaderboardFindResult_t& result, bool ioFailure, bool delivered);
SteamAPICall_t StartUploadCall(const LeaderboardScoreUploaded_t& result, bool ioFailure,
                               bool delivered);

void RegisterBinding(void* binding, SteamAPICall_t call);
void UnregisterBinding(void* binding, SteamAPICall_t call);

// Delivers every completed call that has a binding registered for it.
void DeliverCompletedCalls();

// The callback identifier a binding carries.
int32_t CallbackIdOf(const void* binding);

// Forgets every call, binding and count, as in a new process. For in-process tests only.
COURIER_SIM_EXPORT void CourierSim_Reset();
