#pragma once

#include <optional>
#include <string>

// Rewriting the settings block (app/settings_block.h) inside the bytes of a built program.

enum class PatchOutcome {
  kPatched,
  kNotACourierBuild,  // no settings block, or more than one, or a damaged one
  kIncomplete,        // the file ends before the program does: cut short
};

// What courier-configure is asked to set; a value left empty is kept as it is.
struct SettingsChange {
  std::optional<std::string> overlayPageAddress;
  std::optional<std::string> scoreCheckSecret;
};

// Writes the change into the one settings block of image, a whole PE or ELF program. The values
// must have been checked (app/settings_check.h). On any outcome but kPatched, image is unchanged.
PatchOutcome PatchSettings(std::string& image, const SettingsChange& change);

// The marker that starts a settings block, as the block holds it.
std::string SettingsMarker();

// True when image is a PE or ELF program whose headers say it ends within the bytes given.
bool IsWholeProgram(const std::string& image);
