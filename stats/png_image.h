#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The longest side, in pixels, that EncodePng takes.
constexpr uint32_t kPngMaxSide = 16384;

// EncodePng()
//
// Encodes an RGBA image (rows top to bottom, 4 bytes a pixel, 8 bits a channel) as a PNG file's
// bytes, which replace *png. False (png emptied) when width or height is 0 or the image is too
// large to encode (more than kPngMaxSide pixels a side), or when rgba is null. Out of memory, it
// throws std::bad_alloc, png emptied and every block the encoder held freed. Not for two threads
// at once.
bool EncodePng(const unsigned char* rgba, uint32_t width, uint32_t height, std::string* png);

// For tests: the encoder's allocations, counted, and one made to fail as when memory runs short.
struct PngEncoderMemory {
  std::size_t failing = 0;  // set: that allocation of each encoding (from 1) fails; 0 for none
  std::size_t made = 0;     // allocations the last encoding asked for, the failed one included
  std::size_t held = 0;     // blocks held outside an encoding: 0 unless one leaked
};
PngEncoderMemory& PngEncoderMemoryForTests();
