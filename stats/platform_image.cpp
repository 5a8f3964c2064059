/*
 * Turns a platform image handle into PNG bytes, allocating the pixel buffer only once the reported
 * size is within bounds.
 */
#include "stats/platform_image.h"

#include <cstddef>
#include <vector>

#include "stats/png_image.h"

namespace {

constexpr uint32 kLargestSide = 1024;

}  // namespace

bool PlatformImagePng(const Utils& utils, int handle, std::string* png) {
  uint32 width = 0;
  uint32 height = 0;
  if (handle == 0 || !utils.GetImageSize(handle, &width, &height) || width == 0 || height == 0 ||
      width > kLargestSide || height > kLargestSide) {
    return false;
  }
  // Multiplied as size_t; at 1024 by 1024 it is 4194304 bytes, which fits the int passed below.
  std::vector<uint8> pixels(std::size_t{4} * width * height);
  return utils.GetImageRGBA(handle, pixels.data(), static_cast<int>(pixels.size())) &&
         EncodePng(pixels.data(), width, height, png);
}
