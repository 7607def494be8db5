// The end of a stream with the liveness check: the frames kept at the small
// size must look like a live face, and then the most typical of them are
// extracted again at full size and voted into one record.
#pragma once

#include "face/settings/NleStreamParams.h"
#include "face/stream/FrameSteps.h"

namespace nle {

// *pStatus: 0 when no frame yielded a template, 200 when the stream does not
// look live, 300 when no chosen frame yields a full-size template, else 1
// with *pHTemplate a new template and *pBaseFrameIndex the last frame's
// index. -7 when the stream is not at its end with the liveness check or its
// lists do not hold one small template of one subrecord per frame.
NResult EvaluateLiveness(const NleStreamParams& stream, FrameSteps& steps,
                         NleExtractionStatus* pStatus, NInt* pBaseFrameIndex,
                         HNLTemplate* pHTemplate);

}  // namespace nle
