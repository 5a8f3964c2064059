#include "platform/pump.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <thread>

#include "platform/steam_platform.h"

bool PumpUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline) {
  for (std::size_t pumps = 0;; ++pumps) {
    SteamAPI_RunCallbacks();
    if (done()) {
      return true;
    }
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      return false;
    }
    const std::chrono::steady_clock::duration next =
        pumps < std::size(kFirstSleeps) ? std::chrono::steady_clock::duration(kFirstSleeps[pumps])
                                        : std::chrono::steady_clock::duration(kPumpInterval);
    std::this_thread::sleep_for(std::min(next, deadline - now));
  }
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  return PumpUntil(done, std::chrono::steady_clock::now() + limit);
}

bool PumpUntil(const bool* arrived, std::chrono::milliseconds limit) {
  return PumpUntil([arrived] { return *arrived; }, limit);
}
