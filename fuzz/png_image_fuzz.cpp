// EncodePng on any image up to 80 pixels a side, read back with stb's decoder: bytes 0 and 1 give
// the width and height (0 included, which must be refused), the rest the pixels, repeated to fill
// the image (zeros when there are none). Every image of at least one pixel encodes, and reads
// back to exactly its pixels.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "stats/png_image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace {

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) {
    return 0;
  }
  const uint32_t width = data[0] % 81;
  const uint32_t height = data[1] % 81;
  std::vector<unsigned char> rgba(std::size_t{width} * height * 4);
  for (std::size_t i = 0; i < rgba.size() && size > 2; ++i) {
    rgba[i] = data[2 + i % (size - 2)];
  }
  std::string png = "what was there before";
  const bool encoded = EncodePng(rgba.data(), width, height, &png);
  if (width == 0 || height == 0) {
    Require(!encoded && png.empty());
    return 0;
  }
  Require(encoded);
  int decodedWidth = 0;
  int decodedHeight = 0;
  int channels = 0;
  unsigned char* decoded = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                                 static_cast<int>(png.size()), &decodedWidth,
                                                 &decodedHeight, &channels, 4);
  Require(decoded != nullptr);
  const bool same = decodedWidth == static_cast<int>(width) &&
                    decodedHeight == static_cast<int>(height) && channels == 4 &&
                    std::equal(rgba.begin(), rgba.end(), decoded);
  std::free(decoded);
  Require(same);
  return 0;
}
