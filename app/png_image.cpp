#include "app/png_image.h"

// stb_image_write, from Debian's libstb-dev: compiled here alone, its functions static to this file
// and without those that write files themselves. Debian 11's release of it calls sprintf in its HDR
// writer without including stdio.h once its file functions are left out.
#include <cstdio>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <cstddef>
#include <new>

namespace {

struct PngOutput {
  std::string* png;
  bool failed;
};

// The encoder hands over the whole file at once; an exception must not cross its C code, which
// would then leak its buffer.
void AppendPng(void* context, void* data, int size) {
  auto* output = static_cast<PngOutput*>(context);
  if (size <= 0) {
    return;
  }
  try {
    output->png->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    output->failed = true;
  }
}

}  // namespace

bool EncodePng(const unsigned char* rgba, uint32_t width, uint32_t height, std::string* png) {
  png->clear();
  if (rgba == nullptr || width == 0 || height == 0 || width > kPngMaxSide || height > kPngMaxSide) {
    return false;
  }
  // Within kPngMaxSide every size the encoder computes (a row's 4 * width bytes, the filtered
  // image's (4 * width + 1) * height) fits its int.
  const int columns = static_cast<int>(width);
  const int rows = static_cast<int>(height);
  PngOutput output{png, false};
  if (stbi_write_png_to_func(AppendPng, &output, columns, rows, 4, rgba, columns * 4) == 0 ||
      output.failed) {
    png->clear();
    return false;
  }
  return true;
}
