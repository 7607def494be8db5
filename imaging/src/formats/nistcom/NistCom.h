// The NISTCOM descriptions that the lossless JPEG and WSQ encoders write in
// their comment segments. Each builder makes a new list; on failure the list
// is left empty.
#pragma once

#include <span>

#include "formats/CoderStatus.h"
#include "formats/nistcom/NistComList.h"

namespace nraster {

// "NIST_COM" (the entry count), "PIX_WIDTH", "PIX_HEIGHT", "PIX_DEPTH",
// "PPI" (-1 for none) and "LOSSY".
CoderStatus NistComBuild(FetList& list, int width, int height, int depth, int ppi, bool lossy);

// The common entries of a lossless image, then the colour space or the
// component layout, "COMPRESSION" "JPEGL" and the predictor. The factor
// spans hold one entry per component.
CoderStatus NistComBuildJpegl(FetList& list, int width, int height, int depth, int ppi,
                              std::span<const int> horizontalFactors,
                              std::span<const int> verticalFactors, int predictor);

// The common entries of a lossy 8-bit gray image, then "COLORSPACE" "GRAY",
// "COMPRESSION" "WSQ" and the bit rate with six decimals.
CoderStatus NistComBuildWsq(FetList& list, int width, int height, int ppi, double bitRate);

}  // namespace nraster
