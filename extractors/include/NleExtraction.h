// Face templates from one image and from a run of camera frames.
#pragma once

#include "NFeaturesDefs.h"
#include "NImage.h"
#include "NLExtractor.h"
#include "NLTemplate.h"
#include "NleFaceRecords.h"

// The whole chain on an 8-bit grayscale image: the best face, its eyes, and
// with status 1 a new template in *pHTemplate (else NULL). Status 2 without
// a face, 3 without eyes; the details tell what was found.
NFEATURES_API NResult NleExtract(HNLExtractor hExtractor, HNImage hImage,
                                 NleDetectionDetails* pDetectionDetails,
                                 NleExtractionStatus* pStatus, HNLTemplate* pHTemplate);
// A template from details found earlier on the same image (a face, eyes or
// both).
NFEATURES_API NResult NleExtractUsingDetails(HNLExtractor hExtractor, HNImage hImage,
                                             NleDetectionDetails* pDetectionDetails,
                                             NleExtractionStatus* pStatus, HNLTemplate* pHTemplate);

// Starts, or restarts, a stream extraction of durationInFrames frames. Until
// the last frame every parameter change of the extractor is refused.
NFEATURES_API NResult NleExtractStart(HNLExtractor hExtractor, NInt durationInFrames);
// Feeds one frame. Status 0 until the last frame; on it the stream's status,
// and with status 1 a new template and the last frame's index in
// *pBaseFrameIndex (else -1). With the liveness check a stream that looks
// like a held picture ends with status 200; a stream without any template
// ends with 300, or with the liveness check with its frames' worst status.
NFEATURES_API NResult NleExtractNextEx(HNLExtractor hExtractor, HNImage hImage,
                                       NleDetectionDetails* pDetectionDetails,
                                       NInt* pBaseFrameIndex, HNLTemplate* pHTemplate,
                                       NleExtractionStatus* pStatus);
NFEATURES_API NResult NleExtractNext(HNLExtractor hExtractor, HNImage hImage,
                                     NleDetectionDetails* pDetectionDetails,
                                     HNLTemplate* pHTemplate, NleExtractionStatus* pStatus);
