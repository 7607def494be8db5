/*
 * Converts samples in ascending order, one by one, which lets the pixels overlay their own
 * samples.
 */
#include "formats/wsq/WsqPixels.h"

namespace nraster {

void WsqSamplesToPixelsScalar(const WsqNormalisation& normalisation, const float* samples,
                              NByte* pixels, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) pixels[i] = WsqPixelOf(normalisation, samples[i]);
}

}  // namespace nraster
