// The argument checks that every face operation makes first: an extractor
// handle and an 8-bit grayscale image of the default value range and of at
// most 65535 pixels a side.
#pragma once

#include "NImage.h"
#include "NLExtractor.h"

namespace nle {

NResult CheckExtractorAndImage(HNLExtractor hExtractor, HNImage hImage);

}  // namespace nle
