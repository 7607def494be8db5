// The last step of a WSQ decode: each reconstructed sample back to an 8-bit
// pixel, undoing the encoder's normalisation (shift + scale * sample),
// rounded half up and held to 0 to 255, NaN to 0. The SSE2 kernel and its
// scalar twin give the same bytes.
#pragma once

#include <cstddef>

#include "NDefs.h"

namespace nraster {

// The divisor and mean that the frame header gives.
struct WsqNormalisation {
  float shift = 0;
  float scale = 0;
};

inline NByte WsqPixelOf(const WsqNormalisation& normalisation, float sample) {
  float pixel = normalisation.shift + normalisation.scale * sample + 0.5f;
  pixel = pixel >= 0 ? pixel : 0.0f;
  pixel = pixel < 255 ? pixel : 255.0f;
  return static_cast<NByte>(static_cast<int>(pixel));
}

// The pixels of count samples. The pixels may lie over the samples' own
// block from its start: each pixel lands only on samples already read.
void WsqSamplesToPixelsScalar(const WsqNormalisation& normalisation, const float* samples,
                              NByte* pixels, std::size_t count);
void WsqSamplesToPixelsSse2(const WsqNormalisation& normalisation, const float* samples,
                            NByte* pixels, std::size_t count);

}  // namespace nraster
