// Start and end of a stream extraction in the extractor's Stream block.
#pragma once

#include "face/settings/NleStreamParams.h"

namespace nle {

// Starts a stream of durationInFrames (> 0) frames; a running one is
// discarded.
void StartStream(NleStreamParams& stream, NInt durationInFrames);

// Back to idle; the lists keep what they hold until the next start.
void EndStream(NleStreamParams& stream);

}  // namespace nle
