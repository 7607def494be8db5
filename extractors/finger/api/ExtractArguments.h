// The argument checks of the extraction exports, in the order callers
// observe them, and the image fields the extraction reads once they pass.
#pragma once

#include "NImage.h"
#include "finger/templates/RecordBuilding.h"

namespace nfe {

// Minimum 0 and maximum 255, sides at most 65535, resolutions within 50 to
// 5000 pixels per inch (the handle already passed its type test).
NResult NfeCheckExtractionImage(HNImage hImage);

// The image as record building reads it: 16-bit sides and each resolution
// rounded to the nearest integer.
BuildImage NfeBuildImageOf(HNImage hImage);

// Finger impression types 0 to 9 and positions 0 to 10; palm impression
// types 10 to 15 and positions 20 to 36.
NResult NfeCheckImpression(bool isPalm, NInt position, NInt impressionType);

}  // namespace nfe
