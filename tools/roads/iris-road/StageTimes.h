// Where an extraction's time goes: each of the library's stages run on its
// own, in the order NeeExtract runs them, with a clock around each, and the
// peer's two steps likewise.
#pragma once

#include <chrono>

#include "eyesets/EyeSet.h"
#include "irispeer/HoughPeer.h"
#include "irispeer/PeerCoder.h"
#include "iris/instance/NEExtractorObject.h"

// The milliseconds of a span of the steady clock, the unit of every time
// the road reports.
inline double Milliseconds(std::chrono::steady_clock::duration elapsed) {
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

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
void TimeOurStages(const NEExtractor& extractor, const eyesets::EyeImage& eye, OurStageTimes& times);

// The peer's circles and code of eye; false when it found no circles.
bool TimePeerStages(const NEExtractor& extractor, const eyesets::EyeImage& eye, irispeer::PeerEye* circles,
                    irispeer::PeerCode* code, PeerStageTimes& times);
