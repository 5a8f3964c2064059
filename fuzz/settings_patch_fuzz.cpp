// courier-configure reads whatever file it is given: any bytes must get a defined outcome, and a
// patch may change the settings block's bytes and nothing else.
//
//   build/fuzz/fuzz/courier_settings_patch_fuzz -dict=fuzz/settings_patch.dict CORPUS

#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/settings_block.h"
#include "settings/settings_check.h"
#include "tools/secret_text.h"
#include "tools/settings_patch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string original(reinterpret_cast<const char*>(data), size);
  (void)IsValidOverlayPageAddress(original);
  (void)IsValidScoreCheckSecret(original);
  (void)IsValidResultTimeoutSeconds(original);
  (void)IsValidExtrasTimeoutSeconds(original);
  (void)HasAuthenticodeSignature(original);
  const std::string fault = ScoreCheckSecretFault(original);
  const bool endsWithBlank =
      !original.empty() && (original.back() == ' ' || original.back() == '\t');
  if (fault.empty() != (IsValidScoreCheckSecret(original) && !endsWithBlank)) {
    __builtin_trap();  // a fault is named exactly when the secret is refused
  }
  HeldSettings held;
  (void)ReadSettings(original, &held);

  SettingsChange change;
  change.overlayPageAddress = "https://mygame.example/scores";
  change.scoreCheckSecret = "my12charsec!";
  change.resultTimeoutSeconds = "5";
  change.noticeMode = "off";
  change.extrasTimeoutSeconds = "0";
  std::string image = original;
  const PatchOutcome outcome = PatchSettings(image, change);
  if (outcome != PatchOutcome::kDone) {
    if (image != original) {
      __builtin_trap();  // a refused file must be left as it was
    }
    return 0;
  }
  const std::size_t at = original.find(SettingsMarker());
  if (image.size() != original.size() || at == std::string::npos ||
      image.compare(0, at, original, 0, at) != 0 ||
      image.compare(at + sizeof(SettingsBlock), std::string::npos, original,
                    at + sizeof(SettingsBlock), std::string::npos) != 0) {
    __builtin_trap();
  }
  return 0;
}
