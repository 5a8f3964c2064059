/*
 * Checks each setting's text by its form alone and builds the one-line refusal for a value that
 * fails. The checks only return true or false; the caller picks the matching refusal and passes in
 * the setting's name. Length limits come from the settings block, so an accepted address or secret
 * fits its field with the closing NUL. The time limits build on one another: extras uses the store
 * confirmation rule, which is the result rule plus "0".
 */
#include "settings/settings_check.h"

#include <cctype>

#include "settings/settings_block.h"

namespace {

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsValidScoreCheckSecret(const std::string& secret) {
  if (secret.size() != kScoreCheckSecretLength) {
    return false;
  }
  for (const char c : secret) {
    // Bytes from 0x80 up are refused whether char is signed (they are negative, below 0x20) or
    // unsigned (above 0x7E).
    if (c < 0x20 || c > 0x7E) {
      return false;
    }
  }
  return true;
}

bool IsValidOverlayPageAddress(const std::string& address) {
  if (address.empty() || address.size() >= kOverlayPageAddressCapacity) {
    return false;
  }
  for (const char c : address) {
    if (c < 0x21 || c > 0x7E) {
      return false;
    }
  }
  std::size_t host = 0;
  if (StartsWithIgnoringCase(address, "https://")) {
    host = 8;
  } else if (StartsWithIgnoringCase(address, "http://")) {
    host = 7;
  } else {
    return false;
  }
  // The host runs up to the first '/', '?' or '#', and must not be empty.
  const std::size_t hostEnd = address.find_first_of("/?#", host);
  return (hostEnd == std::string::npos ? address.size() : hostEnd) > host;
}

bool IsValidResultTimeoutSeconds(const std::string& seconds) {
  // At most four digits reach std::stoi below, so it can neither overflow nor throw.
  if (seconds.empty() || seconds.size() > 4 || seconds[0] == '0') {
    return false;
  }
  for (const char c : seconds) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return std::stoi(seconds) <= 3600;
}

bool IsValidNoticeMode(const std::string& mode) { return mode == "on" || mode == "off"; }

bool IsValidStoreConfirmationSeconds(const std::string& seconds) {
  // "0" needs its own case because the result rule refuses a leading zero; "00" and "05" stay
  // refused.
  return seconds == "0" || IsValidResultTimeoutSeconds(seconds);
}

bool IsValidExtrasTimeoutSeconds(const std::string& seconds) {
  return IsValidStoreConfirmationSeconds(seconds);
}

std::string ScoreCheckSecretRefusal(const std::string& name, const std::string& fault) {
  return name + ": " + fault +
         "; the secret must be exactly 12 printable ASCII characters (0x20 to 0x7E), and is not "
         "shown here.";
}

std::string OverlayPageAddressRefusal(const std::string& name, const std::string& address) {
  return name +
         " must be an absolute http:// or https:// address made of printable ASCII characters "
         "without spaces, at most 1023 of them, such as https://example.com/leaderboards; got \"" +
         address + "\".";
}

std::string ResultTimeoutSecondsRefusal(const std::string& name, const std::string& seconds) {
  return name + " must be a whole number of seconds from 1 to 3600; got \"" + seconds + "\".";
}

std::string NoticeModeRefusal(const std::string& name, const std::string& mode) {
  return name + " must be on or off; got \"" + mode + "\".";
}

std::string StoreConfirmationSecondsRefusal(const std::string& name, const std::string& seconds) {
  return name + " must be a whole number of seconds from 0 (no wait) to 3600; got \"" + seconds +
         "\".";
}

std::string ExtrasTimeoutSecondsRefusal(const std::string& name, const std::string& seconds) {
  return name +
         " must be a whole number of seconds from 0 (no wait: what has come is used) to 3600; got "
         "\"" +
         seconds + "\".";
}
