// The one place the end-to-end tests decode PNG files: stb_image, compiled here alone.

#include "tests/e2e/png_pixels.h"

#include <cstddef>

#include "tests/e2e/process.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

// A missing or empty file reaches the decoder as zero bytes, which it rejects, so it ends in the
// empty result too.
std::vector<unsigned char> PngPixels(const std::string& path, int* width, int* height) {
  const std::string bytes = ReadFile(path);
  int readWidth = 0;
  int readHeight = 0;
  int channels = 0;
  // The final 4 makes stb_image expand whatever the file holds to RGBA; channels receives the
  // file's own count and goes unused.
  unsigned char* pixels =
      stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()), &readWidth, &readHeight, &channels, 4);
  if (width != nullptr) {
    *width = readWidth;
  }
  if (height != nullptr) {
    *height = readHeight;
  }
  if (pixels == nullptr) {
    return {};
  }
  // Starting with a size_t keeps the whole product out of int arithmetic.
  std::vector<unsigned char> rgba(pixels, pixels + std::size_t{4} * readWidth * readHeight);
  stbi_image_free(pixels);
  return rgba;
}
