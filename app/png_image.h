#pragma once

#include <cstdint>
#include <string>

// The longest side, in pixels, that EncodePng takes.
constexpr uint32_t kPngMaxSide = 16384;

// EncodePng()
//
// Encodes an RGBA image (rows top to bottom, 4 bytes a pixel, 8 bits a channel) as a PNG file's
// bytes, which replace *png. False (png emptied) when width or height is 0 or the image is too
// large to encode (more than kPngMaxSide pixels a side), when rgba is null, or when the encoder
// fails (out of memory).
bool EncodePng(const unsigned char* rgba, uint32_t width, uint32_t height, std::string* png);
