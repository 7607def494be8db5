// How still the scene around the face stays over a stream: a face held up
// on a photo moves together with its background, a live face in front of a
// fixed camera does not.
#pragma once

#include "NDefs.h"
#include "NImage.h"
#include "NleFaceRecords.h"

namespace nle {

// M = 30 - the mean block difference outside the faces of consecutive
// frames (and of frames five apart), integer arithmetic; 0 for nine frames
// or fewer, or when consecutive frames differ in size. The frames are 8-bit
// gray images; details[i] holds the face of frames[i].
NResult NleMeasureMotion(const HNImage* frames, const NleDetectionDetails* details, NInt count,
                         NInt* pMotion);

}  // namespace nle
