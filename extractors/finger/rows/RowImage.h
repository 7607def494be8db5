// Fingerprint images as the stages see them: a width, a height and one
// pointer per row of 8-bit pixels. The same form holds block images (one
// byte per block) and the orientation and coherence images.
#pragma once

#include <cstddef>

#include "NDefs.h"

namespace nfe {

struct RowImage {
  NUInt width;
  NUInt height;
  NByte* const* rows;

  NByte* Row(NUInt y) const { return rows[y]; }
};

}  // namespace nfe
