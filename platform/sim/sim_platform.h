#pragma once

#include "steam/steam_api.h"

// The simulated platform's asynchronous calls: a call started now is completed by the N-th
// SteamAPI_RunCallbacks after it (COURIER_SIM_PUMPS) and delivered to the binding registered
// for it, inside that SteamAPI_RunCallbacks, on the calling thread.

// Starts a call whose result is the given record; hands back its handle (1, 2, 3, ...).
SteamAPICall_t StartFindCall(const LeaderboardFindResult_t& result, bool ioFailure);
SteamAPICall_t StartUploadCall(const LeaderboardScoreUploaded_t& result, bool ioFailure);

void RegisterBinding(CCallbackBase* binding, SteamAPICall_t call);
void UnregisterBinding(CCallbackBase* binding, SteamAPICall_t call);

// Delivers every completed call that has a binding registered for it.
void DeliverCompletedCalls();

// Forgets every call, binding and count, as in a new process. For in-process tests only.
extern "C" void CourierSim_Reset();
