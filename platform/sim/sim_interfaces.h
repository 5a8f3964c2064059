#pragma once

#include "platform/steam/steam_types.h"

// The simulated platform's interface objects, laid out as the platform's library lays out its
// own: an object is the address of a table of functions, in the platform compiler's slot order,
// each taking the object first. The tables have every slot up to the last one courier calls; a
// call through any other slot is journaled as "unexpected", by interface, slot and name, and ends
// the process with kSimUnexpectedCall.

inline constexpr int kSimUnexpectedCall = 71;

// The client interface that SteamClient() hands out.
void* SimClient();

// Hands a completed call's result to a binding the program registered, through the binding's own
// table: its Run(result, I/O failure, call).
void RunBinding(void* binding, void* record, bool ioFailure, SteamAPICall_t call);

// Hands a posted callback's record to a binding the program registered: its Run(record).
void RunPostedBinding(void* binding, void* record);

// The size of the record a binding the program registered takes, as its GetCallbackSizeBytes says.
int BindingRecordSize(void* binding);
