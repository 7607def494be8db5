// The test every face operation makes of its image argument.
#pragma once

#include "NImage.h"

namespace nle {

// -11 "hImage is NULL"; -10 for an image that is not an 8-bit grayscale
// image, whose value range is not 0..255, or whose width or height exceeds
// 65535 (the face road keeps coordinates in 16 bits).
NResult CheckFaceImage(HNImage hImage);

}  // namespace nle
