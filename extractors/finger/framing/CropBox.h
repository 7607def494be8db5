// The box of the caller's image that record building processes.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "finger/framing/FrameBox.h"
#include "finger/instance/NFExtractorObject.h"
#include "finger/templates/RecordBuilding.h"

namespace nfe {

// With Crop: the blank-margin crop, the window inside it, in update mode
// grown to hold the record's features (and cut back to the image), and
// with HelpStretch aligned to the resampling factor. Without Crop the
// whole image.
NResult NfeCropBox(const NFExtractor& extractor, const BuildImage& image, const NFRecord* pUpdatedRecord,
                   FrameBox* pBox);

}  // namespace nfe
