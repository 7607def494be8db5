// Direct converters between the common layouts: gray and RGB of unsigned 8-
// or 16-bit samples, with or without an extra channel, interleaved or
// planar, in both directions, with the default ranges. They give exactly
// the samples of the general path (unpack to doubles, pack) in integer
// arithmetic, one pass per row, and take the general path's place for
// these pairs. Premultiplied colour headed for straight alpha is divided by
// it: 8-bit samples through a table (PremultipliedToStraight.h), 16-bit ones
// on the general path.
#pragma once

#include <cstddef>

#include "pixels/FastConverters.h"
#include "pixels/PixelConversion.h"

namespace nraster {

// The direct converter for the two sides, or NULL. Converters take the
// arguments of the fast converters and ignore the palettes.
NPixelFastConverter FindDirectConverter(const NPixelConversionSide& dst,
                                        const NPixelConversionSide& src);

// The pairs with vector forms, GRAY16 to GRAY8 and back (each also serving
// RGB48 and RGB24, sample by sample) and RGB32 with alpha to RGB24 and to
// GRAY8 (over black), each beside its scalar twin; they give the same bytes.
void Gray16ToGray8Scalar(const NByte* gray16, NByte* gray8, std::size_t count);
void Gray16ToGray8Sse2(const NByte* gray16, NByte* gray8, std::size_t count);
void Gray8ToGray16Scalar(const NByte* gray8, NByte* gray16, std::size_t count);
void Gray8ToGray16Sse2(const NByte* gray8, NByte* gray16, std::size_t count);
// RGB24 to RGB32 with an opaque alpha and back without compositing, over
// contiguous pixels through general registers (InterleavedRgb24.cpp).
void Rgb24ToOpaqueRgba32(const NByte* rgb, NByte* rgba, std::size_t count);
void Rgb24ToOpaqueRgba32Sse2(const NByte* rgb, NByte* rgba, std::size_t count);
// Premultiplied RGB32 to RGB24: the colour as it is, alpha dropped.
void Rgba32ToRgb24DroppingAlpha(const NByte* rgba, NByte* rgb, std::size_t count);
void Rgba32ToRgb24DroppingAlphaSse2(const NByte* rgba, NByte* rgb, std::size_t count);
void Rgba32ToRgb24Scalar(const NByte* rgba, NByte* rgb, std::size_t count);
void Rgba32ToRgb24Sse2(const NByte* rgba, NByte* rgb, std::size_t count);
// RGB32 with straight alpha to GRAY8, the gray composited over black.
void Rgba32ToGray8Scalar(const NByte* rgba, NByte* gray, std::size_t count);
void Rgba32ToGray8Sse2(const NByte* rgba, NByte* gray, std::size_t count);

}  // namespace nraster
