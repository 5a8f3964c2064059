#pragma once

#include <string>

// The rules a value of each setting must follow, wherever it is set: CMake checks the same rules
// when courier is built (cmake/CourierSettings.cmake), courier-configure when a built program is
// configured. Each refusal is one line naming the setting as the caller gave it (name: the option
// or the variable); the secret is never shown.

// The secret of development builds, the default of COURIER_SCORE_CHECK_SECRET
// (cmake/CourierSettings.cmake). It is published, so a release must never keep it.
inline constexpr char kDevelopmentScoreCheckSecret[] = "dev-secret12";

// Exactly 12 printable ASCII characters (0x20 to 0x7E).
bool IsValidScoreCheckSecret(const std::string& secret);
// An absolute http:// or https:// address with a host, made of printable ASCII characters
// without spaces (0x21 to 0x7E), at most 1023 of them.
bool IsValidOverlayPageAddress(const std::string& address);

// A whole number of seconds from 1 to 3600, in decimal digits without a sign or a leading zero.
bool IsValidResultTimeoutSeconds(const std::string& seconds);
// "on" or "off", in lower case.
bool IsValidNoticeMode(const std::string& mode);
// A whole number of seconds from 0 to 3600, in decimal digits without a sign or a leading zero.
bool IsValidStoreConfirmationSeconds(const std::string& seconds);
// The same rule as the store confirmation time limit: 0 to 3600.
bool IsValidExtrasTimeoutSeconds(const std::string& seconds);

// fault says what is wrong without showing the secret (tools/secret_text.h).
std::string ScoreCheckSecretRefusal(const std::string& name, const std::string& fault);
std::string OverlayPageAddressRefusal(const std::string& name, const std::string& address);
std::string ResultTimeoutSecondsRefusal(const std::string& name, const std::string& seconds);
std::string NoticeModeRefusal(const std::string& name, const std::string& mode);
std::string StoreConfirmationSecondsRefusal(const std::string& name, const std::string& seconds);
std::string ExtrasTimeoutSecondsRefusal(const std::string& name, const std::string& seconds);
