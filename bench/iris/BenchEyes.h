// The eyes and objects the iris road benchmarks share: the developer eye
// and the interlaced synthetic eye, an extractor, a stored record, and the
// peer's circles of an eye.
#pragma once

#include <vector>

#include "iris-road/EyeSet.h"
#include "iris-road/HoughPeer.h"
#include "NDefs.h"
#include "common/ObjectOwner.h"

namespace irisbench {

inline constexpr char kDeveloperEye[] =
    GLIMRA_SHARED_DATA_DIR "/iris/casia-interval/001/L/S1001L02.jpg";

// 640 x 480, both fields shifted by 4 pixels against each other.
EyeImage SyntheticInterlacedEye();

// An image handle over the eye's pixels (which must outlive it).
nfeatures::ObjectOwner WrapEye(EyeImage& eye);

// An extractor with the default parameters and UseSnakes as given.
nfeatures::ObjectOwner Extractor(bool useSnakes);

// The stored record NeeExtract makes of the eye with the defaults.
std::vector<NByte> StoredRecord(EyeImage eye);

// The peer road's circles of the eye, in the default radius ranges.
PeerEye PeerIrisCircles(const EyeImage& eye);

}  // namespace irisbench
