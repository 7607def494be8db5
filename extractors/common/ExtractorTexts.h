// Failure texts that every modality of the extractor library shares. The
// texts are part of the library's behaviour: callers and tests compare them
// verbatim.
#pragma once

#include "NDefs.h"

namespace nfeatures::texts {

inline constexpr NWChar kImageNotGray8[] =
    u"hImage is not an 8-bit grayscale image (NPF_GRAY8), the only pixel format the extractors "
    u"take: convert it with NImageCreateFromImage";

}  // namespace nfeatures::texts
