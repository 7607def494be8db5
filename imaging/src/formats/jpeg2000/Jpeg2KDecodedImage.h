// Turning an image that OpenJPEG decoded into an NImage: the pixel format
// from the components, one plane per component in the order the channel
// definitions give, subsampled components stretched to the full size, sYCC
// turned into RGB, and samples scaled from their precision to the full
// range of their container.
#pragma once

#include <openjpeg.h>

#include "NImage.h"
#include "formats/jpeg2000/Jp2Boxes.h"

namespace nraster {

// A new owning image of the decoded components; -6 for more than
// kJp2MaxChannelCount components, precisions above 32 bits and sYCC images
// that are signed or have fewer than 3 components.
NResult Jpeg2KImageFromDecoded(const opj_image_t& decoded, const Jp2HeaderFacts& header,
                               HNImage* pHImage);

}  // namespace nraster
