// The fingerprint extractor's full pipeline run on one gray print through
// its staged entry, from the grey print to the minutia set: the binary
// tool's run taken on through the minutia stage on the ridge skeleton
// (thinning, lines and eyes elimination, detection, bad-minutiae
// elimination with truncation and the ridge counts).
#pragma once

#include <vector>

#include "NFRecord.h"
#include "finger-binary/BinaryPipeline.h"

namespace fingerminutiae {

struct PrintMinutiae {
  fingerbinary::PrintBinary binary;
  // 0 ridge, 255 background.
  std::vector<NByte> skeleton;
  std::vector<NFMinutia> minutiae;
};

// gray holds width x height pixels, row after row.
NResult ComputePrintMinutiae(const NByte* gray, NUInt width, NUInt height, const NFExtractor& extractor,
                             PrintMinutiae* result);

}  // namespace fingerminutiae
