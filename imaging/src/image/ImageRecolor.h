// Re-expressing an image in another pixel format or value range.
#pragma once

#include "rasterlib/ImageLayout.h"

namespace nraster {

enum class RecolorSharing {
  // The pixels must be converted.
  kNone,
  // A view over the pixels shows them as they are.
  kInOrder,
  // A view over the pixels shows them with its palette reversed: a gray
  // image whose minimum is white and maximum black.
  kReversed,
};

// Whether the image can be shown in pixelFormat with the range minValue to
// maxValue (both given) by a view over its own pixels.
NResult NImageCanRecolorInPlace(const NImage& image, NPixelFormat pixelFormat, const void* minValue,
                                const void* maxValue, RecolorSharing* pSharing);

}  // namespace nraster
