// The full pipeline's stages from the grey print to the minutia set, as the
// extractor runs them with its parameters: the binary tool's stages, then
// the minutia stage on the ridge skeleton (thinning, lines and eyes
// elimination, detection, bad-minutiae elimination with truncation and the
// ridge counts of the default record).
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

// The extractor whose parameters the pipeline reads.
struct PipelineSettings {
  NfeParams params;
  NInt maxMinutiae;
  NInt ridgeCountsType;
  NInt minutiaFormat;
};

// The settings of a new finger extractor.
PipelineSettings DefaultSettings();

NResult ComputePrintMinutiae(const NByte* gray, NUInt width, NUInt height, const PipelineSettings& settings,
                             PrintMinutiae* result);

}  // namespace fingerminutiae
