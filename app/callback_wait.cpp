#include "app/callback_wait.h"

#include <chrono>
#include <thread>

#include "platform/steam_platform.h"

namespace {

// Between two pumps the wait sleeps about a frame.
constexpr std::chrono::milliseconds kPumpInterval(10);

}  // namespace

bool PumpCallbacksUntil(const bool* arrived, int seconds) {
  typedef std::chrono::steady_clock Clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    SteamAPI_RunCallbacks();
    if (*arrived || Clock::now() >= deadline) {
      return *arrived;
    }
    std::this_thread::sleep_for(kPumpInterval);
  }
}
