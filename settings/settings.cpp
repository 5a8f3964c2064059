// Reads the settings from the block. The block's contents are defined in another file (the
// generated one), so the compiler cannot fold them here: what courier-configure writes into a
// built program is what these functions read.

#include "settings/settings.h"

#include <cstring>
#include <string>

#include "settings/settings_check.h"

namespace {

// Only a program edited by hand holds a field that the build and courier-configure would refuse;
// it runs with that setting's default rather than with an arbitrary one.
constexpr int kDefaultResultTimeoutSeconds = 60;
constexpr int kDefaultStoreConfirmationSeconds = 5;
constexpr int kDefaultExtrasTimeoutSeconds = 3;

std::string FieldText(const char* field, std::size_t capacity) {
  const void* end = std::memchr(field, '\0', capacity);
  return std::string(field, end == nullptr ? field + capacity : static_cast<const char*>(end));
}

}  // namespace

int ResultTimeoutSeconds() {
  const std::string text =
      FieldText(kSettingsBlock.resultTimeoutSeconds, sizeof kSettingsBlock.resultTimeoutSeconds);
  return IsValidResultTimeoutSeconds(text) ? std::stoi(text) : kDefaultResultTimeoutSeconds;
}

bool NoticesShown() {
  return FieldText(kSettingsBlock.noticeMode, sizeof kSettingsBlock.noticeMode) != "off";
}

int StoreConfirmationSeconds() {
  const std::string text = FieldText(kSettingsBlock.storeConfirmationSeconds,
                                     sizeof kSettingsBlock.storeConfirmationSeconds);
  return IsValidStoreConfirmationSeconds(text) ? std::stoi(text) : kDefaultStoreConfirmationSeconds;
}

int ExtrasTimeoutSeconds() {
  const std::string text =
      FieldText(kSettingsBlock.extrasTimeoutSeconds, sizeof kSettingsBlock.extrasTimeoutSeconds);
  return IsValidExtrasTimeoutSeconds(text) ? std::stoi(text) : kDefaultExtrasTimeoutSeconds;
}

RunSettings SettingsOfThisBuild() {
  RunSettings settings;
  settings.resultTimeoutSeconds = ResultTimeoutSeconds();
  settings.storeConfirmationSeconds = StoreConfirmationSeconds();
  settings.extrasTimeoutSeconds = ExtrasTimeoutSeconds();
  settings.noticesShown = NoticesShown();
  settings.scoreCheckSecret.assign(ScoreCheckSecret, kScoreCheckSecretLength);
  settings.overlayPageAddress = OverlayPageAddress;
  return settings;
}
