// How much each roll candidate looks like an upright frontal face to the
// frontal-face classifier, so that the symmetry search can be kept to the
// turns that show a face.
#pragma once

#include "NDefs.h"
#include "NImage.h"
#include "face/detect/cascade/CascadeClassifier.h"

namespace nle {

// scores[k] := the classifier's best partial score over the 7 x 7 window
// positions at the top-left of patch k of hStrip (the roll strip), in
// percent of the model's maximum. The classifier is the upright cascade set
// up for the strip's geometry with one scale; it is left without an integral
// image.
NResult FrontalFaceScores(NleCascadeClassifier* classifier, HNImage hStrip, double* scores);

}  // namespace nle
