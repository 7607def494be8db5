// Where an extraction's time goes: each of the library's stages run on its
// own, in the order NeeExtract runs them, with a clock around each, and the
// peer's two steps likewise.
#pragma once

#include "iris-road/EyeSet.h"
#include "iris-road/HoughPeer.h"
#include "iris-road/PeerCoder.h"
#include "iris/instance/NEExtractorObject.h"

// Milliseconds summed over the images; a stage an image does not reach adds
// nothing, so the stages add up to the time of the whole road.
struct OurStageTimes {
  double circles = 0;
  double plausibility = 0;
  double contours = 0;
  double normalisation = 0;
  double coding = 0;
};

struct PeerStageTimes {
  double circles = 0;
  double coding = 0;
};

// Runs the library's stages on eye (the contours only with UseSnakes).
void TimeOurStages(const NEExtractor& extractor, const EyeImage& eye, OurStageTimes& times);

// The peer's circles and code of eye; false when it found no circles.
bool TimePeerStages(const NEExtractor& extractor, const EyeImage& eye, PeerEye* circles,
                    PeerCode* code, PeerStageTimes& times);
