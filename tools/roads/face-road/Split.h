// The split of a face set into a gallery and probes: per person, a few
// photographs drawn by a seed are enrolled and the rest are probes.
#pragma once

#include <cstdint>
#include <vector>

#include "FaceRoad.h"

namespace faceroad {

struct Split {
  Gallery gallery;
  std::vector<const FacePhoto*> probes;
};

// A person with no more than enrolCount photographs has every one enrolled
// and no probe.
Split SplitByPerson(const FaceSet& set, std::size_t enrolCount, std::uint64_t seed);

}  // namespace faceroad
