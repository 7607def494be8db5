// The whole iris road over a set: every image extracted by NeeExtract and by
// the peer coder, every pair of enrolled images matched (the library's
// through NEMatcher on the stored records), and the error rates and times of
// both printed side by side.
#pragma once

#include <string>

int RunRoad(const std::string& set);
