#include "platform/pump.h"

#include <thread>

#include "platform/steam_platform.h"

bool PumpUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    SteamAPI_RunCallbacks();
    if (done()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(kPumpInterval);
  }
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  return PumpUntil(done, std::chrono::steady_clock::now() + limit);
}

bool PumpUntil(const bool* arrived, std::chrono::milliseconds limit) {
  return PumpUntil([arrived] { return *arrived; }, limit);
}
