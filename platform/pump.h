#pragma once

#include <chrono>
#include <functional>

// The one way courier waits for the platform: it pumps the platform's callbacks on this thread
// (SteamAPI_RunCallbacks, which runs the handlers of whatever has come), then sleeps kPumpInterval
// (about a frame, so that a wait takes almost no processor time and leaves it to the game), until
// what it waits for has come or its time is up. Every wait follows one rule: it pumps at least once
// (so that an answer already complete is delivered even with no time left), looks after each pump,
// and gives up only after a pump that finds the deadline passed.

inline constexpr std::chrono::milliseconds kPumpInterval{10};

// PumpUntil()
//
// Pumps until done() is true, or a pump ends at or after deadline. Returns done().
bool PumpUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline);

// The same for at most limit from now.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// The same for *arrived, set by a handler that a pump ran.
bool PumpUntil(const bool* arrived, std::chrono::milliseconds limit);
