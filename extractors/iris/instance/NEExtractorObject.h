// The iris extractor's instance: the object header and its three parameter
// blocks. Extraction reads the blocks in place and never writes them.
#pragma once

#include <stddef.h>

#include "NEExtractor.h"
#include "iris/settings/NeeParams.h"

struct NEExtractor {
  NObject Header;
  NeeSegmentParams Segment;
  NeeExtractParams Extract;
  NeeThresholdParams Threshold;
};

static_assert(offsetof(NEExtractor, Segment) == 16);
static_assert(offsetof(NEExtractor, Extract) == 64);
static_assert(offsetof(NEExtractor, Threshold) == 72);

// The instance behind a handle that has passed the NEExtractor type test.
inline NEExtractor& NeeExtractorOf(HNEExtractor hExtractor) {
  return *reinterpret_cast<NEExtractor*>(hExtractor);
}
