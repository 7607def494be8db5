// A stream that only counts how often it is closed and freed, to show who
// releases a stream and how often. Its other operations are never called
// by the code under test.
#pragma once

#include "NStream.h"

namespace formatstest {

struct StreamCounts {
  int closes = 0;
  int frees = 0;
};

// A new open stream that reports to counts, which must outlive it.
HNStream CreateCountingStream(StreamCounts& counts);

}  // namespace formatstest
