// The direction byte (256 units a turn, 0 along x, 64 along y, y downwards)
// of an offset, read from the angle table, whose sides reach 255: longer
// offsets are scaled down first.
#pragma once

#include "NDefs.h"

namespace nfe {

// oldScaling keeps the earlier rule that scaled any offset of 50 or more to
// 49 along its longer side; new records use the full table.
NInt NfeVectorDirection(NInt dx, NInt dy, bool oldScaling = false);

}  // namespace nfe
