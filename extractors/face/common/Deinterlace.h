// Removing the comb of an interlaced frame: every second line is replaced by
// the mean of its neighbours, so that only one field's lines remain.
#pragma once

#include "NImage.h"

// Rows 1, 3, 5, ... (columns when columns is set) of an 8-bit image, except a
// last line without a neighbour after it, become (before + after + 1) >> 1,
// in place. -10 "image is invalid" for an image of another pixel width.
NResult NleDeinterlace(HNImage image, NBool columns);
