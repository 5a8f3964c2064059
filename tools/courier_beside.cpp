#include "tools/courier_beside.h"

#include <cctype>
#include <cstdio>

#include "files/small_file.h"
#include "platform/library_loader.h"
#include "score/score_check.h"
#include "settings/settings_check.h"
#include "tools/path_output.h"
#include "tools/settings_patch.h"

namespace {

// A program is far smaller than this.
constexpr std::size_t kProgramMaxBytes = std::size_t{64} * 1048576;

// Reads the program at path (files/file_open.h's text, as courier's own paths); false with the
// reason when it cannot.
bool ReadProgram(const std::string& path, std::string* image, std::string* why) {
  switch (ReadSmallFile(path, kProgramMaxBytes, image, why)) {
    case SmallFileRead::kRead:
      return true;
    case SmallFileRead::kMissing:
      *why = "no such file, or it cannot be opened";
      break;
    case SmallFileRead::kNotAFile:
      *why += ", not a regular file";
      break;
    case SmallFileRead::kFailed:
      *why = "it cannot be read";
      break;
    case SmallFileRead::kTooLarge:
      *why = "larger than any courier";
      break;
  }
  return false;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool IsExampleAddress(const std::string& address) {
  const std::size_t scheme = address.find("://");
  if (scheme == std::string::npos) {
    return false;
  }
  std::string host =
      address.substr(scheme + 3, address.find_first_of("/?#:", scheme + 3) - (scheme + 3));
  for (char& c : host) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const char* example : {"example.com", "example.org", "example.net", "example"}) {
    if (host == example || EndsWith(host, std::string(".") + example)) {
      return true;
    }
  }
  return false;
}

CourierBeside ReportCourierBeside(const std::string& libraryPath, std::chrono::seconds fallback) {
  const std::size_t slash = libraryPath.find_last_of("/\\");
  const std::string path =
      (slash == std::string::npos ? std::string() : libraryPath.substr(0, slash + 1)) +
      CourierProgramFileName();
  std::printf("courier: ");
  PrintPath(path);
  std::printf("\n");
  std::string image;
  std::string why;
  HeldSettings held;
  const bool read = ReadProgram(path, &image, &why);
  if (!read || ReadSettings(image, &held) != PatchOutcome::kDone) {
    std::printf("  settings not read: %s; a leaderboard's find is waited for %lld s\n",
                read ? "not a courier build of this release" : why.c_str(),
                static_cast<long long>(fallback.count()));
    return {fallback, std::nullopt, false, false};
  }
  std::printf("  overlay page address: %s\n  result time limit: %s s\n  notices: %s\n",
              held.overlayPageAddress.c_str(), held.resultTimeoutSeconds.c_str(),
              held.noticeMode.c_str());
  std::printf("  store confirmation time limit: %s s%s\n", held.storeConfirmationSeconds.c_str(),
              held.storeConfirmationSeconds == "0"
                  ? " (no wait: status 0 says the platform took the store, not that it stored it)"
                  : "");
  std::printf("  extras time limit: %s s%s\n", held.extrasTimeoutSeconds.c_str(),
              held.extrasTimeoutSeconds == "0"
                  ? " (no wait: names, shares and icons only when they have come already)"
                  : "");
  const bool developmentSecret = held.scoreCheckSecret == kDevelopmentScoreCheckSecret;
  const bool exampleAddress = IsExampleAddress(held.overlayPageAddress);
  if (developmentSecret) {
    std::printf(
        "  warning: the score check secret is still the development default; set your own with "
        "courier-configure before release\n");
  }
  if (exampleAddress) {
    std::printf(
        "  warning: the overlay page address is an example one; set your game's page with "
        "courier-configure --overlay-page-address\n");
  }
  return {std::chrono::seconds(std::stoi(held.resultTimeoutSeconds)), held.scoreCheckSecret,
          developmentSecret, exampleAddress};
}

bool CheckValueMatches(const CourierBeside& courier, const std::string& scoreText,
                       const std::string& checkValue) {
  return courier.scoreCheckSecret &&
         ::CheckValueMatches(scoreText, checkValue, *courier.scoreCheckSecret);
}
