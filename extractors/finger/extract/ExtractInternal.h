// The extraction core: builds the record from the image, judges it (too
// few minutiae, self-matching quality) and settles its sub-record mask,
// qualities and ridge-count type.
#pragma once

#include "NFExtractor.h"
#include "NImage.h"

namespace nfe {

// A new record (pStatus given) or the update of hRecord (pStatus NULL and
// update set). Status 90 and 100 leave the record for the caller to free.
NResult NfeExtractInternal(HNImage hImage, HNFExtractor hExtractor, HNObject hRecord, bool update,
                           NfeExtractionStatus* pStatus);

}  // namespace nfe
