// The iris extractor's instance: the object header and its three parameter
// blocks. Extraction reads the blocks in place and never writes them.
#pragma once

#include <stddef.h>

#include "NEExtractor.h"

// The boundary search (group Segment): twelve 32-bit words.
struct NeeSegmentParams {
  NBool Deinterlace;
  NInt InnerBoundaryFrom;
  NInt InnerBoundaryTo;
  NInt OuterBoundaryFrom;
  NInt OuterBoundaryTo;
  NBool PreciseInnerBoundary;
  float PibLeavePercent;
  NBool UseSnakes;
  NBool UseEyelids;
  NInt Circle0;
  NInt Circle1;
  NInt Circle2;
};

// The iris strip (the first group named Extract).
struct NeeExtractParams {
  NInt Width;
  NInt Height;
};

// The second group named Extract; nothing reads its one value.
struct NeeThresholdParams {
  NByte Threshold;
};

struct NEExtractor {
  NObject Header;
  NeeSegmentParams Segment;
  NeeExtractParams Extract;
  NeeThresholdParams Threshold;
};

static_assert(sizeof(NeeSegmentParams) == 48);
static_assert(offsetof(NEExtractor, Segment) == 16);
static_assert(offsetof(NEExtractor, Extract) == 64);
static_assert(offsetof(NEExtractor, Threshold) == 72);

// The instance behind a handle that has passed the NEExtractor type test.
inline NEExtractor& NeeExtractorOf(HNEExtractor hExtractor) {
  return *reinterpret_cast<NEExtractor*>(hExtractor);
}

// Resets the thread's error record and writes every default; returns 0.
NResult NeeSetDefaultParams(NEExtractor* pExtractor);

// The type's reset: defaults again; nothing for a null object.
NResult NEExtractorReset(HNObject hExtractor);

// The type's copy, after the core has copied the plain values: the four
// radii, stored directly so that a pair of ranges that do not overlap comes
// over whole, whatever order the setters would have needed.
NResult NEExtractorCopy(HNObject hDestination, HNObject hSource);
