// The row kernel of the pixel orientation field: the orientation and
// coherence of every pixel of a row from the window means of its gradient
// tensor terms (OrientationOf), or the orientation alone when coherences is
// NULL. The SSE2 kernel gives the same bytes as its scalar twin.
#pragma once

#include "NDefs.h"
#include "finger/orientation/TensorOrientation.h"

namespace nfe {

// The window means of gx^2, gy^2 and gx gy along a row: each at most
// 1530^2 = 2340900 in magnitude, as the means of such terms are.
struct TensorMeans {
  const NInt* xx;
  const NInt* yy;
  const NInt* xy;
};

void OrientRowScalar(const TensorMeans& means, NULong width, const OrientationSettings& settings,
                     NByte* orientations, NByte* coherences);
void OrientRowSse2(const TensorMeans& means, NULong width, const OrientationSettings& settings,
                   NByte* orientations, NByte* coherences);

// The kernel for this machine.
inline void OrientRow(const TensorMeans& means, NULong width, const OrientationSettings& settings,
                      NByte* orientations, NByte* coherences) {
#if defined(__SSE2__)
  OrientRowSse2(means, width, settings, orientations, coherences);
#else
  OrientRowScalar(means, width, settings, orientations, coherences);
#endif
}

}  // namespace nfe
