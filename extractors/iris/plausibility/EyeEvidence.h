// Whether two circles the search found can be a pupil inside an iris,
// judged on the input's gray levels: the circle search votes for any dark
// round patch with edges around it, and noise, faces and fingerprints hold
// such patches, so a found pair is kept only where the picture shows the
// even dark disc and the brighter ring an eye has, with a real step along
// most of the pupil's rim.
#pragma once

#include "biorecords/NRecordLayouts.h"
#include "common/GrayRaster.h"

namespace nee {

struct NeeRound {
  double x;
  double y;
  double r;
};

// Medians of the gray levels read along rays from the pupil's centre, and
// the share of rays (0..1) that cross the pupil's rim from dark to clearly
// brighter; -1 for a region no ray reaches inside the picture. (The sclera
// beside the iris is no help: on many real eyes it is no brighter than the
// ring.)
struct NeeEyeEvidence {
  double pupil;
  // How far the pupil's median lies above its darkest tenth: a pupil is
  // one even dark disc, a patch of ridges or noise is not.
  double pupilSpread;
  double ring;
  double rimSupport;
};

NeeEyeEvidence NeeMeasureEye(const nfeatures::GrayRaster& image, const NeeRound& pupil,
                             const NeeRound& iris);

bool NeeLooksLikeAnEye(const NeeEyeEvidence& evidence);

// The verdict on the circles in a record's inner and outer blocks (both
// present).
bool NeeRecordCirclesShowAnEye(const nfeatures::GrayRaster& image, const NERecord& record);

}  // namespace nee
