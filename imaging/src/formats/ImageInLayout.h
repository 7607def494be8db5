// The image a writer works from: the caller's own when it already has the
// layout the writer takes, else a converted copy. The caller's image is
// never changed.
#pragma once

#include "rasterlib/ImageLayout.h"
#include "formats/ScopedObject.h"

namespace nraster {

// *ppImage is the image in pixelFormat with the format's default value range
// and, when stride is not 0, rows exactly stride bytes apart; a copy, when
// one is needed, is held by copy.
NResult ImageInLayout(HNImage hImage, NPixelFormat pixelFormat, NUInt stride, ScopedObject& copy,
                      const NImage** ppImage);

}  // namespace nraster
