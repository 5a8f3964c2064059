#include "tools/settings_patch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "settings/settings_block.h"
#include "settings/settings_check.h"

namespace {

// Little-endian fields of a program's headers; 0 past the end of the image.
uint64_t Field(const std::string& image, std::size_t offset, std::size_t size) {
  if (offset > image.size() || size > image.size() - offset) {
    return 0;
  }
  uint64_t value = 0;
  for (std::size_t i = size; i-- > 0;) {
    value = (value << 8) | static_cast<unsigned char>(image[offset + i]);
  }
  return value;
}

// A PE file ends after the furthest raw data of its sections (what follows, such as an overlay,
// is not the program's).
bool IsWholePe(const std::string& image) {
  const uint64_t header = Field(image, 0x3C, 4);
  if (header == 0 || Field(image, header, 4) != 0x00004550) {  // "PE\0\0"
    return false;
  }
  const uint64_t sections = Field(image, header + 6, 2);
  const uint64_t optionalSize = Field(image, header + 20, 2);
  const uint64_t table = header + 24 + optionalSize;
  if (sections == 0 || table + sections * 40 > image.size()) {
    return false;
  }
  for (uint64_t i = 0; i < sections; ++i) {
    const uint64_t entry = table + i * 40;
    const uint64_t rawSize = Field(image, entry + 16, 4);
    const uint64_t rawStart = Field(image, entry + 20, 4);
    if (rawSize != 0 && rawStart + rawSize > image.size()) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool HasAuthenticodeSignature(const std::string& image) {
  if (image.compare(0, 2, "MZ") != 0) {
    return false;
  }
  const uint64_t header = Field(image, 0x3C, 4);
  if (header == 0 || Field(image, header, 4) != 0x00004550) {
    return false;
  }
  const uint64_t optionalSize = Field(image, header + 20, 2);
  const uint64_t optional = header + 24;
  // The data directories follow the optional header's fixed part, 96 bytes in PE32 and 112 in
  // PE32+; the certificate table is the fifth, of 8 bytes (file offset, size).
  const uint64_t magic = Field(image, optional, 2);
  const uint64_t fixed = magic == 0x20B ? 112 : magic == 0x10B ? 96 : 0;
  if (fixed == 0) {
    return false;
  }
  constexpr uint64_t kCertificateTable = 4;
  const uint64_t directories = Field(image, optional + fixed - 4, 4);
  const uint64_t entry = optional + fixed + kCertificateTable * 8;
  return directories > kCertificateTable && entry + 8 <= optional + optionalSize &&
         Field(image, entry + 4, 4) != 0;
}

namespace {

// A 64-bit ELF file ends after its section headers, or its furthest segment when it has none.
bool IsWholeElf(const std::string& image) {
  if (Field(image, 4, 1) != 2 || Field(image, 5, 1) != 1) {  // 64-bit, little-endian
    return false;
  }
  const uint64_t programHeaders = Field(image, 0x20, 8);
  const uint64_t sectionHeaders = Field(image, 0x28, 8);
  const uint64_t programEntrySize = Field(image, 0x36, 2);
  const uint64_t programCount = Field(image, 0x38, 2);
  const uint64_t sectionEntrySize = Field(image, 0x3A, 2);
  const uint64_t sectionCount = Field(image, 0x3C, 2);
  if (sectionHeaders + sectionEntrySize * sectionCount > image.size() ||
      programHeaders + programEntrySize * programCount > image.size()) {
    return false;
  }
  for (uint64_t i = 0; i < programCount; ++i) {
    const uint64_t entry = programHeaders + i * programEntrySize;
    if (Field(image, entry + 8, 8) + Field(image, entry + 32, 8) > image.size()) {
      return false;  // a segment's bytes run past the end
    }
  }
  return true;
}

// The text a fixed-size field holds, or nothing when it is not NUL-terminated within the field.
std::optional<std::string> FieldText(const char* field, std::size_t capacity) {
  const void* end = std::memchr(field, '\0', capacity);
  if (end == nullptr) {
    return std::nullopt;
  }
  return std::string(field, static_cast<const char*>(end));
}

void WriteField(char* field, std::size_t capacity, const std::string& text) {
  // The values were checked to fit with their NUL; the rest of the field is cleared too.
  std::memset(field, 0, capacity);
  text.copy(field, std::min(text.size(), capacity - 1));
}

}  // namespace

std::string SettingsMarker() {
  std::string marker = std::string(kSettingsMarkerFirstHalf) + kSettingsMarkerVersionPrefix +
                       std::to_string(kSettingsLayoutVersion);
  marker.resize(kSettingsMarkerSize, '\0');
  return marker;
}

namespace {

bool LooksLikeProgram(const std::string& image) {
  return image.compare(0, 2, "MZ") == 0 || image.compare(0, 4,
                                                         "\x7f"
                                                         "ELF") == 0;
}

}  // namespace

bool IsWholeProgram(const std::string& image) {
  if (image.compare(0, 2, "MZ") == 0) {
    return IsWholePe(image);
  }
  if (image.compare(0, 4,
                    "\x7f"
                    "ELF") == 0) {
    return IsWholeElf(image);
  }
  return false;
}

namespace {

// The layout version of the first block marker of any version in image, or 0 when it has none.
int OtherLayoutVersion(const std::string& image) {
  const std::string prefix = std::string(kSettingsMarkerFirstHalf) + kSettingsMarkerVersionPrefix;
  const std::size_t at = image.find(prefix);
  if (at == std::string::npos) {
    return 0;
  }
  int version = 0;
  for (std::size_t i = at + prefix.size(); i < image.size() && i < at + kSettingsMarkerSize &&
                                           image[i] >= '0' && image[i] <= '9' && version < 1000;
       ++i) {
    version = version * 10 + (image[i] - '0');
  }
  return version;
}

// Finds the one block of the current layout and checks that its fields hold valid texts.
PatchOutcome FindBlock(const std::string& image, std::size_t* at, HeldSettings* held) {
  const std::string marker = SettingsMarker();
  *at = image.find(marker);
  if (!LooksLikeProgram(image)) {
    return PatchOutcome::kNotACourierBuild;
  }
  // A copy cut short is refused as such, whether or not its block survived the cut.
  if (!IsWholeProgram(image) ||
      (*at != std::string::npos && image.size() - *at < sizeof(SettingsBlock))) {
    return PatchOutcome::kIncomplete;
  }
  if (*at == std::string::npos) {
    held->layoutVersion = OtherLayoutVersion(image);
    return held->layoutVersion > 0 ? PatchOutcome::kOtherLayout : PatchOutcome::kNotACourierBuild;
  }
  if (image.find(marker, *at + 1) != std::string::npos) {
    return PatchOutcome::kNotACourierBuild;
  }
  SettingsBlock block;
  std::memcpy(&block, image.data() + *at, sizeof block);
  const auto address = FieldText(block.overlayPageAddress, sizeof block.overlayPageAddress);
  const auto secret = FieldText(block.scoreCheckSecret, sizeof block.scoreCheckSecret);
  const auto timeout = FieldText(block.resultTimeoutSeconds, sizeof block.resultTimeoutSeconds);
  const auto notices = FieldText(block.noticeMode, sizeof block.noticeMode);
  const auto confirmation =
      FieldText(block.storeConfirmationSeconds, sizeof block.storeConfirmationSeconds);
  const auto extras = FieldText(block.extrasTimeoutSeconds, sizeof block.extrasTimeoutSeconds);
  if (!address || !secret || !IsValidScoreCheckSecret(*secret) || !timeout ||
      !IsValidResultTimeoutSeconds(*timeout) || !notices || !IsValidNoticeMode(*notices) ||
      !confirmation || !IsValidStoreConfirmationSeconds(*confirmation) || !extras ||
      !IsValidExtrasTimeoutSeconds(*extras)) {
    return PatchOutcome::kNotACourierBuild;
  }
  held->layoutVersion = kSettingsLayoutVersion;
  held->overlayPageAddress = *address;
  held->scoreCheckSecret = *secret;
  held->resultTimeoutSeconds = *timeout;
  held->noticeMode = *notices;
  held->storeConfirmationSeconds = *confirmation;
  held->extrasTimeoutSeconds = *extras;
  return PatchOutcome::kDone;
}

}  // namespace

PatchOutcome ReadSettings(const std::string& image, HeldSettings* held) {
  std::size_t at = 0;
  HeldSettings found;
  const PatchOutcome outcome = FindBlock(image, &at, &found);
  if (outcome == PatchOutcome::kDone) {
    *held = found;
  } else {
    held->layoutVersion = found.layoutVersion;
  }
  return outcome;
}

PatchOutcome PatchSettings(std::string& image, const SettingsChange& change) {
  std::size_t at = 0;
  HeldSettings held;
  const PatchOutcome outcome = FindBlock(image, &at, &held);
  if (outcome != PatchOutcome::kDone) {
    return outcome;
  }
  if (HasAuthenticodeSignature(image)) {
    return PatchOutcome::kSigned;
  }
  SettingsBlock block;
  std::memcpy(&block, image.data() + at, sizeof block);
  if (change.overlayPageAddress) {
    WriteField(block.overlayPageAddress, sizeof block.overlayPageAddress,
               *change.overlayPageAddress);
  }
  if (change.scoreCheckSecret) {
    WriteField(block.scoreCheckSecret, sizeof block.scoreCheckSecret, *change.scoreCheckSecret);
  }
  if (change.resultTimeoutSeconds) {
    WriteField(block.resultTimeoutSeconds, sizeof block.resultTimeoutSeconds,
               *change.resultTimeoutSeconds);
  }
  if (change.noticeMode) {
    WriteField(block.noticeMode, sizeof block.noticeMode, *change.noticeMode);
  }
  if (change.storeConfirmationSeconds) {
    WriteField(block.storeConfirmationSeconds, sizeof block.storeConfirmationSeconds,
               *change.storeConfirmationSeconds);
  }
  if (change.extrasTimeoutSeconds) {
    WriteField(block.extrasTimeoutSeconds, sizeof block.extrasTimeoutSeconds,
               *change.extrasTimeoutSeconds);
  }
  std::memcpy(&image[at], &block, sizeof block);
  return PatchOutcome::kDone;
}
