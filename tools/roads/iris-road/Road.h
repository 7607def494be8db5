// The whole iris road over a set: every image extracted by NeeExtract and by
// the peer coder, every pair of enrolled images matched (the library's
// through NEMatcher on the stored records), and the error rates and times of
// both printed side by side, with the pictures the options ask for.
#pragma once

#include "iris-road/Options.h"

int RunRoad(const RoadOptions& options);
