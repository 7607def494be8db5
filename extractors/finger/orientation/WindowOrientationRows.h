// The row kernel of the pixel orientation field for windows whose sums fit
// 32 bits: the orientation (and coherence) of every pixel of a row straight
// from the column sums of its tensor terms, the window sums kept running
// along the row and their means (rounded half up, truncated towards zero)
// taken on the way, with no row of sums or means in between. The column
// sums are padded with zeros, which stand for the pixels outside the image,
// so that every window is a whole one over the full area. The SSE2 kernel gives the same bytes
// as its scalar twin.
#pragma once

#include "NDefs.h"
#include "finger/orientation/TensorOrientation.h"
#include "finger/orientation/TensorRows.h"

namespace nfe {

// The zeros a row of column sums needs before and after it.
inline NULong LeadingColumnPadding(NULong radius) { return radius + 1; }
inline NULong TrailingColumnPadding(NULong radius) { return radius; }

// columns: the sums over the window's rows of each tensor term (xx and yy
// at least 0), each at most 917 x 2340900 in magnitude, for windows of at
// most 29 x 29 pixels (so that window sums stay below 2^31 - area); each
// array is readable and zero over its paddings. Writes width orientations
// and, unless coherences is NULL, width coherences.
void OrientWindowRowScalar(const TensorColumns& columns, NULong width, NULong radius,
                           const OrientationSettings& settings, NByte* orientations, NByte* coherences);
void OrientWindowRowSse2(const TensorColumns& columns, NULong width, NULong radius,
                         const OrientationSettings& settings, NByte* orientations, NByte* coherences);

// The kernel for this machine.
inline void OrientWindowRow(const TensorColumns& columns, NULong width, NULong radius,
                            const OrientationSettings& settings, NByte* orientations, NByte* coherences) {
#if defined(__SSE2__)
  OrientWindowRowSse2(columns, width, radius, settings, orientations, coherences);
#else
  OrientWindowRowScalar(columns, width, radius, settings, orientations, coherences);
#endif
}

}  // namespace nfe
