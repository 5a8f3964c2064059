#pragma once

#include <chrono>
#include <functional>

// The one way courier waits for the platform: it pumps the platform's callbacks on this thread
// (SteamAPI_RunCallbacks, which runs the handlers of whatever has come), then sleeps, until what it
// waits for has come or its time is up. The first sleeps of each wait are short and growing
// (kFirstSleeps), so that an answer that comes at the next pump or the one after costs almost no
// sleep; from then on each sleep is kPumpInterval (about a frame), so that a long wait takes almost
// no processor time and leaves it to the game. No sleep runs past the deadline. Every wait follows
// one rule: it pumps at least once (so that an answer already complete is delivered even with no
// time left), looks after each pump, and gives up only after a pump that finds the deadline passed.

inline constexpr std::chrono::milliseconds kPumpInterval{10};

// The sleeps after the first pumps of a wait, in order; every later one is kPumpInterval.
inline constexpr std::chrono::microseconds kFirstSleeps[] = {
    std::chrono::microseconds{500}, std::chrono::microseconds{1000},
    std::chrono::microseconds{2000}, std::chrono::microseconds{4000},
    std::chrono::microseconds{8000}};

// PumpUntil()
//
// Pumps until done() is true, or a pump ends at or after deadline. Returns done().
bool PumpUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline);

// The same for at most limit from now.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// The same for *arrived, set by a handler that a pump ran.
bool PumpUntil(const bool* arrived, std::chrono::milliseconds limit);
