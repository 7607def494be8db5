// 8-bit RGB rows moved between the interleaved layout and three planes.
// SSE2 has no byte shuffle, so the SSE2 forms separate and join the
// channels with rounds of byte unpacking over blocks of 16 pixels, and
// leave the pixels after the last block to their scalar twins; both forms
// give the same bytes.
#pragma once

#include <cstddef>

#include "NDefs.h"

namespace nraster {

void Rgb24ToPlanesScalar(const NByte* rgb, NByte* red, NByte* green, NByte* blue,
                         std::size_t count);
void Rgb24ToPlanesSse2(const NByte* rgb, NByte* red, NByte* green, NByte* blue, std::size_t count);

void PlanesToRgb24Scalar(const NByte* red, const NByte* green, const NByte* blue, NByte* rgb,
                         std::size_t count);
void PlanesToRgb24Sse2(const NByte* red, const NByte* green, const NByte* blue, NByte* rgb,
                       std::size_t count);

}  // namespace nraster
