// Overlays of the library's failing genuine pairs and of a seeded sample,
// with its fitted contours.
#pragma once

#include <vector>

#include "iris-road/Enrolment.h"
#include "iris-road/Options.h"

// <overlays>/failing: both images of every genuine pair the library
// rejects at FMR 1 %, captioned with the pair's score; <overlays>/sample:
// the seeded sample. failing holds the library's genuine pairs below the
// threshold.
void WriteRoadOverlays(const RoadOptions& options, const std::vector<Enrolment>& eyes,
                       const std::vector<ScoredPair>& failing);
