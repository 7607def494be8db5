// Mirroring rows of pixels of any width in place.
#pragma once

#include <cstddef>

#include "NDefs.h"

namespace nraster {

// Reverses the order of the first width pixels of a row: pixel x and pixel
// width - 1 - x change places. Pixels narrower than a byte keep their packed
// places, and the bits after the last pixel in its byte keep their values.
void ReverseRow(NByte* row, NUInt width, NUInt bitsPerPixel);

// Exchanges the first size bytes of two rows that do not overlap.
void SwapRows(NByte* rowA, NByte* rowB, std::size_t size);

}  // namespace nraster
