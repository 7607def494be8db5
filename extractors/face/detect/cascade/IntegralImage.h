// The integral image of an 8-bit image surrounded by zero borders: entry
// (r, c) is the sum of the padded pixels in rows < r and columns < c, so the
// sum of any rectangle is four reads.
//
// Entries are unsigned 32-bit sums that wrap: past about 8.4 million pixels a
// sum no longer fits, but the difference of the four corners of a rectangle
// is still exact whenever the rectangle's own sum fits, and every entry of a
// smaller image is the plain sum.
#pragma once

#include "NDefs.h"
#include "NImage.h"

using NleIntegralEntry = NUInt;

// Corner offsets into an integral image are 32-bit, so it may have at most
// 2^31 entries.
inline constexpr NULong kNleMaxIntegralEntries = NULong{1} << 31;

// The columns and rows of the integral image of a width x height image with
// borders bx and by; false when it would have more than kNleMaxIntegralEntries
// entries.
bool NleIntegralGeometry(NULong width, NULong height, NULong bx, NULong by, NUInt* pStride,
                         NUInt* pRows);

// Builds the integral image of an image of 8 bits per pixel with bx zero
// columns left and right and by zero rows above and below. The caller frees
// it with NleFreeIntegralImage. On failure *ppIntegral is NULL.
NResult NleComputeIntegralImage(HNImage pImage, NUInt bx, NUInt by, NleIntegralEntry** ppIntegral);

void NleFreeIntegralImage(NleIntegralEntry* integral);
