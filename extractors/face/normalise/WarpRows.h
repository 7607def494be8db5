// One target row of the face warp: each pixel samples the source bilinearly
// at the position the map gives it. The position of pixel x is
// (((uFromX[x] + uFromY) + uFromZ[x]) + uOffset, ((vFromX[x] + vFromY) +
// vFromZ[x]) + vOffset), summed in that order (without the depth terms
// uFromZ and vFromZ when they are null: a map that gives depth no weight
// makes them all zero, whose sign no sample can show); the sample is
// p00 + fx (p10 - p00) + fy (p01 - p00) + fx fy (p00 + p11 - p10 - p01) in
// double precision, truncated toward zero, and 0 unless all four neighbours
// lie inside the source (NaN positions give 0 too). Columns that are not
// visible are 0. The vector kernel does the same operations four pixels at a
// time, so both give the same bytes.
#pragma once

#include "NDefs.h"
#include "common/GrayRaster.h"

namespace nle {

// The terms of the map that depend only on the target column; the depth
// terms may both be null.
struct WarpColumns {
  const double* uFromX;
  const double* uFromZ;
  const double* vFromX;
  const double* vFromZ;
  // 1 where the column faces the viewer, 0 where it is blank.
  const NByte* visible;
};

// The terms that depend only on the target row.
struct WarpRowTerms {
  double uFromY;
  double vFromY;
  double uOffset;
  double vOffset;
};

void WarpRowScalar(const nfeatures::GrayRaster& source, const WarpColumns& columns, const WarpRowTerms& terms,
                   NByte* row, NUInt width);
void WarpRowSse2(const nfeatures::GrayRaster& source, const WarpColumns& columns, const WarpRowTerms& terms,
                 NByte* row, NUInt width);

// The kernel for this machine.
inline void WarpRow(const nfeatures::GrayRaster& source, const WarpColumns& columns, const WarpRowTerms& terms,
                    NByte* row, NUInt width) {
#if defined(__SSE2__)
  WarpRowSse2(source, columns, terms, row, width);
#else
  WarpRowScalar(source, columns, terms, row, width);
#endif
}

}  // namespace nle
