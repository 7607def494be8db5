// One way from a face photograph to match scores, as the measurement tool
// runs it: the library's road (detection, eyes, extraction, matching) or a
// peer recogniser, each behind the same two calls.
#pragma once

#include <string>
#include <vector>

#include "FaceSets.h"

namespace faceroad {

// The gallery photographs of each person, by person index.
using Gallery = std::vector<std::vector<const FacePhoto*>>;

class FaceRoad {
 public:
  virtual ~FaceRoad() = default;

  virtual std::string Name() const = 0;

  // Enrols every person of the gallery; the result says per person whether
  // a template came out (a person without one fails to enrol and scores
  // lowest against every probe).
  virtual std::vector<bool> Enrol(const Gallery& gallery) = 0;

  // The similarity of the probe to every person of the gallery, higher for
  // more alike; empty when the probe gives nothing to compare (a failure to
  // acquire).
  virtual std::vector<double> Score(const FacePhoto& probe) = 0;
};

}  // namespace faceroad
