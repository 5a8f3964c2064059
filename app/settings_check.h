#pragma once

#include <string>

// The rules a value of each setting must follow, wherever it is set: CMake checks the same rules
// when courier is built (cmake/CourierSettings.cmake), courier-configure when a built program is
// configured. Each message names the setting as the build does; the secret is never shown.

// Exactly 12 printable ASCII characters (0x20 to 0x7E).
bool IsValidScoreCheckSecret(const std::string& secret);
// An absolute http:// or https:// address with a host, made of printable ASCII characters
// without spaces (0x21 to 0x7E), at most 1023 of them.
bool IsValidOverlayPageAddress(const std::string& address);

std::string ScoreCheckSecretRefusal();
std::string OverlayPageAddressRefusal(const std::string& address);
