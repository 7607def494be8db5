// A face template from an image and the details of its face, after the
// arguments were checked.
#pragma once

#include "NLTemplate.h"
#include "NleFaceRecords.h"
#include "face/instance/NLExtractorObject.h"

namespace nle {

// Codes the face into one record of a new template, compressed when the
// extractor says so. *pStatus is the extraction core's; *pHTemplate is the
// template with status 1 and NULL otherwise, and is not written on failure.
NResult ExtractTemplate(NLExtractor& extractor, HNImage hImage, NleDetectionDetails* pDetails,
                        NleExtractionStatus* pStatus, HNLTemplate* pHTemplate);

}  // namespace nle
