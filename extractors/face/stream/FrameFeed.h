// One frame of a running stream extraction: its face found and coded, what
// it yields kept, and on the last frame the stream's template and status.
#pragma once

#include "face/settings/NleStreamParams.h"
#include "face/stream/FrameSteps.h"

namespace nle {

// -7 when no stream runs. Outputs as NleExtractNextEx: this frame's
// details; status 0 before the last frame; on the last one the stream's
// status and, with status 1, a new template and the last frame's index
// (else -1). The last frame ends the stream; on a failure the caller ends
// it.
NResult FeedFrame(NleStreamParams& stream, FrameSteps& steps, HNImage hImage,
                  NleDetectionDetails* pDetails, NInt* pBaseFrameIndex, HNLTemplate* pHTemplate,
                  NleExtractionStatus* pStatus);

}  // namespace nle
