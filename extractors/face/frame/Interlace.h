// Interlacing in a camera frame: the two fields of a frame (its even and
// its odd rows, or columns for a camera on its side) taken at two moments,
// so that anything that moved between them shows as combing. It is measured
// over the face box and removed from the whole frame by replacing every
// second line with the mean of its neighbours.
#pragma once

#include "NDefs.h"
#include "NImage.h"
#include "NleFaceRecords.h"
#include "common/GrayRaster.h"

namespace nle {

// The mean absolute difference between neighbouring lines across the
// face box cut to the image, rounded; -1 when no line pair of the box lies
// in the image. Columns compares the even columns with the next ones.
NInt LineDifference(const nfeatures::GrayRaster& image, const NleFace& box, bool columns);

// How far the second field departs from what the first field's gradient
// predicts between its lines: about 0 for a progressive frame, above 0.5
// for combing; 1.0 when the box's fields are too small to tell. -4 when the
// fields cannot be allocated.
NResult InterlaceScore(const nfeatures::GrayRaster& image, const NleFace& box, bool columns, double* pScore);

}  // namespace nle

// Replaces every odd row (every odd column when columns is set) between two
// others of an 8-bit image by the rounded-up mean of its neighbours; -10
// "pImage is invalid" for another pixel width.
NResult NleDeinterlace(HNImage pImage, NBool columns);
