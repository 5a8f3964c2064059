// The initialiser of the releases from SDK 1.58 on, which export no SteamAPI_Init:
// SteamInternal_SteamAPI_Init(versions to check, error text of 1024 bytes), 0 when ready.

#include <cstddef>
#include <cstdio>

#include "platform/sim/journal.h"
#include "platform/sim/sim_export.h"
#include "platform/sim/sim_settings.h"
#include "platform/steam/abi.h"

namespace {

// The size of the caller's buffer for the failure text, as the platform's releases define it.
constexpr std::size_t kErrorTextSize = 1024;

// Fills the whole buffer with the letters A to Z over and over: 1023 of them and a zero, or 1024
// and no zero at all, as a careless library might.
void FillWithLetters(char* errorText, bool terminated) {
  for (std::size_t i = 0; i < kErrorTextSize; ++i) {
    errorText[i] = static_cast<char>('A' + i % 26);
  }
  if (terminated) {
    errorText[kErrorTextSize - 1] = '\0';
  }
}

}  // namespace

COURIER_SIM_EXPORT int32_t COURIER_CDECL SteamInternal_SteamAPI_Init(const char* versions,
                                                                     char* errorText) {
  JournalLine("SteamInternal_SteamAPI_Init").Text(versions).Write();
  const InitOutcome outcome = ReadSimSettings().init;
  if (outcome == InitOutcome::kOk) {
    return 0;
  }
  if (errorText != nullptr) {
    if (outcome == InitOutcome::kFail) {
      std::snprintf(errorText, kErrorTextSize, "%s",
                    "The simulated platform was told to fail (COURIER_SIM_INIT=fail).");
    } else {
      FillWithLetters(errorText, outcome == InitOutcome::kFailLong);
    }
  }
  return 1;  // a generic failure
}
