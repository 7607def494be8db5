// Whole-image copies between the pipelines' work images.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

// destination := source (same size); -11 when either row array is missing.
NResult NfeCopyRows(const RowImage& source, const RowImage& destination);

// destination := 255 - source (same size), the valley image of a binary
// one; -11 when either row array is missing.
NResult NfeInvertRows(const RowImage& source, const RowImage& destination);

}  // namespace nfe
