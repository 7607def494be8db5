// The iris extractor's three parameter blocks, which its instance holds by
// value: the field order and widths are the places its parameter tree
// names.
#pragma once

#include "NDefs.h"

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

static_assert(sizeof(NeeSegmentParams) == 48);

// The iris strip (the first group named Extract).
struct NeeExtractParams {
  NInt Width;
  NInt Height;
};

// The second group named Extract; nothing reads its one value.
struct NeeThresholdParams {
  NByte Threshold;
};
