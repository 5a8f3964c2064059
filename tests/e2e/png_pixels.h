#pragma once

#include <string>
#include <vector>

// The pixels of the PNG file at path, 4 bytes each (RGBA, rows top to bottom), and its size in
// *width and *height when they are given; empty when it is no PNG file.
std::vector<unsigned char> PngPixels(const std::string& path, int* width = nullptr,
                                     int* height = nullptr);
