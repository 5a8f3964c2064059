// The game file's icons, decoded by stb_image (Debian's libstb-dev), compiled here alone.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <cstdio>
#include <string>

#include "platform/sim/sim_game.h"

namespace {

// SimReadFile takes this as its limit. 16 MiB is 16,777,216 bytes, well within an int, which the
// narrowing of the size to the int length stb_image takes relies on.
constexpr std::size_t kLargestFile = std::size_t{16} * 1024 * 1024;
constexpr int kLargestSide = 1024;

}  // namespace

// Fills image only on success and why only on failure, so a caller must look at the result before
// reading either.
bool SimDecodePng(const std::string& path, SimImage* image, std::string* why) {
  std::string bytes;
  bool tooLarge = false;
  if (!SimReadFile(path, kLargestFile, &bytes, &tooLarge)) {
    *why = tooLarge ? "larger than 16 MiB" : "cannot be read";
    return false;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  // Reads the dimensions from the header alone, so an oversized picture is refused before its
  // pixels are decoded.
  if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
    *why = "not a PNG image stb_image can read";
    return false;
  }
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
    *why = "larger than 1024 x 1024 pixels";
    return false;
  }
  // The final 4 asks for RGBA whatever the file holds, while channels gets the file's own count;
  // the copy below therefore takes four bytes a pixel, at most 4 MiB.
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (pixels == nullptr) {
    *why = std::string("cannot be decoded: ") + stbi_failure_reason();
    return false;
  }
  image->width = static_cast<uint32_t>(width);
  image->height = static_cast<uint32_t>(height);
  image->rgba.assign(pixels, pixels + std::size_t{4} * image->width * image->height);
  stbi_image_free(pixels);
  return true;
}
