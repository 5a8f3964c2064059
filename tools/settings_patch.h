#pragma once

#include <optional>
#include <string>

// Rewriting the settings block (settings/settings_block.h) inside the bytes of a built program.

enum class PatchOutcome {
  kDone,              // the block was found and read (and, by PatchSettings, rewritten)
  kNotACourierBuild,  // no settings block, or more than one, or a damaged one
  kIncomplete,        // the file ends before the program does: cut short
  kOtherLayout,       // a settings block of another layout version (an older courier)
  kSigned,            // a PE program with an Authenticode signature, which a change would break
};

// What courier-configure is asked to set; a value left empty is kept as it is.
struct SettingsChange {
  std::optional<std::string> overlayPageAddress;
  std::optional<std::string> scoreCheckSecret;
  std::optional<std::string> resultTimeoutSeconds;
  std::optional<std::string> noticeMode;
  std::optional<std::string> storeConfirmationSeconds;
  std::optional<std::string> extrasTimeoutSeconds;
};

// What a program's settings block holds.
struct HeldSettings {
  int layoutVersion = 0;  // also set for kOtherLayout, when the version can be read
  std::string overlayPageAddress;
  std::string scoreCheckSecret;
  std::string resultTimeoutSeconds;
  std::string noticeMode;
  std::string storeConfirmationSeconds;
  std::string extrasTimeoutSeconds;
};

// Reads the one settings block of image, a whole PE or ELF program. On any outcome but kDone only
// held->layoutVersion may have been set.
PatchOutcome ReadSettings(const std::string& image, HeldSettings* held);

// Writes the change into the one settings block of image, a whole PE or ELF program. The values
// must have been checked (settings/settings_check.h). A signed program is refused (kSigned): it is
// configured first and signed after. On any outcome but kDone, image is unchanged.
PatchOutcome PatchSettings(std::string& image, const SettingsChange& change);

// The marker that starts a settings block, as the block holds it.
std::string SettingsMarker();

// True when image is a PE program whose certificate table (its Authenticode signature) is not
// empty.
bool HasAuthenticodeSignature(const std::string& image);

// True when image is a PE or ELF program whose headers say it ends within the bytes given.
bool IsWholeProgram(const std::string& image);
