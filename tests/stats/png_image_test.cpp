#include "stats/png_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// The PNG files are read back with stb_image, from the same package as the encoder but written
// separately: a reader of any PNG file, not the encoder's mirror.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace {

// Pixels that differ in every channel from their neighbours, alpha included, from 0 to 255.
std::vector<unsigned char> Pixels(uint32_t width, uint32_t height) {
  std::vector<unsigned char> rgba(std::size_t{width} * height * 4);
  uint32_t seed = width * 7919u + height;
  for (unsigned char& byte : rgba) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<unsigned char>(seed >> 24);
  }
  return rgba;
}

uint32_t BigEndian(const std::string& bytes, std::size_t offset) {
  uint32_t value = 0;
  for (std::size_t i = offset; i < offset + 4; ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes[i]);
  }
  return value;
}

TEST(EncodePng, WritesAnRgbaPngThatReadsBackToEveryPixel) {
  const struct {
    uint32_t width;
    uint32_t height;
  } sizes[] = {
      {1, 1}, {3, 5}, {7, 1}, {1, 7}, {33, 2}, {64, 64}, {kPngMaxSide, 1}, {1, kPngMaxSide},
  };
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const std::vector<unsigned char> rgba = Pixels(size.width, size.height);
    std::string png = "what was there before";
    ASSERT_TRUE(EncodePng(rgba.data(), size.width, size.height, &png));

    // The signature, then IHDR: the size, 8 bits a channel, colour type 6 (RGBA), no interlace.
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 16), std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
    EXPECT_EQ(BigEndian(png, 16), size.width);
    EXPECT_EQ(BigEndian(png, 20), size.height);
    EXPECT_EQ(png.substr(24, 5), std::string("\x08\x06\0\0\0", 5));

    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* decoded =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                              static_cast<int>(png.size()), &width, &height, &channels, 4);
    ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
    const std::vector<unsigned char> pixels(decoded, decoded + rgba.size());
    std::free(decoded);
    EXPECT_EQ(width, static_cast<int>(size.width));
    EXPECT_EQ(height, static_cast<int>(size.height));
    EXPECT_EQ(channels, 4);
    EXPECT_TRUE(pixels == rgba) << "the pixels read back differ";
  }
}

TEST(EncodePng, RefusesAnEmptyOrTooLargeImageAndLeavesNothing) {
  const std::vector<unsigned char> rgba = Pixels(kPngMaxSide + 1, 1);
  const struct {
    uint32_t width;
    uint32_t height;
  } sizes[] = {
      {0, 1},
      {1, 0},
      {0, 0},
      {kPngMaxSide + 1, 1},
      {1, kPngMaxSide + 1},
      {kPngMaxSide + 1, kPngMaxSide + 1},
      {UINT32_MAX, 1},
      {1, UINT32_MAX},
      {UINT32_MAX, UINT32_MAX},
  };
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    std::string png = "what was there before";
    EXPECT_FALSE(EncodePng(rgba.data(), size.width, size.height, &png));
    EXPECT_EQ(png, "");
  }
  std::string png = "what was there before";
  EXPECT_FALSE(EncodePng(nullptr, 1, 1, &png));
  EXPECT_EQ(png, "");
}

// Memory short at any one of the encoder's allocations, those of its growing buffers included
// (whose failed realloc the encoder itself would write past, and go on): EncodePng throws, leaves
// png empty and holds no block; the next encoding, given memory, writes the same file as before.
TEST(EncodePng, RunningOutOfMemoryAnywhereThrowsAndFreesEverything) {
  PngEncoderMemory& memory = PngEncoderMemoryForTests();
  const std::vector<unsigned char> rgba = Pixels(20, 20);
  std::string whole;
  ASSERT_TRUE(EncodePng(rgba.data(), 20, 20, &whole));
  const std::size_t allocations = memory.made;
  ASSERT_GT(allocations, 100u) << "growing buffers were expected among the allocations";
  for (std::size_t failing = 1; failing <= allocations; ++failing) {
    SCOPED_TRACE("allocation " + std::to_string(failing) + " failing");
    memory.failing = failing;
    std::string png = "what was there before";
    EXPECT_THROW(EncodePng(rgba.data(), 20, 20, &png), std::bad_alloc);
    memory.failing = 0;
    EXPECT_EQ(png, "");
    ASSERT_EQ(memory.held, 0u);
    std::string again;
    ASSERT_TRUE(EncodePng(rgba.data(), 20, 20, &again));
    ASSERT_EQ(again, whole);
  }
}

}  // namespace
