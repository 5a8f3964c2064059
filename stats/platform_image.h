#pragma once

#include <string>

#include "platform/steam_platform.h"

// PlatformImagePng()
//
// The image the platform hands out by handle (Utils: GetImageSize, then GetImageRGBA) as a PNG
// file's bytes in *png. False, without asking for the pixels, when handle is 0 (none) or names
// no image, or the image has a side of 0 or over 1024 pixels (no achievement icon or avatar is
// that large: such an image is refused rather than read into memory); false too when the platform
// refuses its pixels.
bool PlatformImagePng(const Utils& utils, int handle, std::string* png);
