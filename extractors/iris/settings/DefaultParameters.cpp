// The defaults of the iris extractor's settings, and the reset and copy
// operations of its parameter set.
#include "NErrors.h"
#include "iris/settings/ExtractorParameters.h"

namespace nee {

// Writes the fields directly, not through the setters, so nothing checks these values: each range
// must be kept in order and within the descriptors' limits by hand. The inner and outer ranges may
// overlap, as they do here from 70 to 80.
NResult NeeSetDefaultParams(NEExtractor* pExtractor) {
  NErrorReset();
  NeeSegmentParams& segment = pExtractor->Segment;
  segment.Deinterlace = NTrue;
  segment.InnerBoundaryFrom = 20;
  segment.InnerBoundaryTo = 80;
  segment.OuterBoundaryFrom = 70;
  segment.OuterBoundaryTo = 145;
  segment.PreciseInnerBoundary = NTrue;
  segment.PibLeavePercent = 0.33F;
  segment.UseSnakes = NTrue;
  segment.UseEyelids = NFalse;
  segment.Circle0 = -1;
  segment.Circle1 = -1;
  segment.Circle2 = -1;
  pExtractor->Extract.Width = 256;
  pExtractor->Extract.Height = 32;
  pExtractor->Threshold.Threshold = 0;
  return N_OK;
}

NResult NEExtractorReset(HNObject hExtractor) {
  if (hExtractor == nullptr) return N_OK;
  const NResult result = NeeSetDefaultParams(&NeeExtractorOf(hExtractor));
  if (NFailed(result)) NErrorAppend(nullptr, nullptr, 0);
  return result;
}

// Neither handle is tested for null here. Going through the setters could fail midway: moving
// 20..80 to 100..200 by its lower bound first would be refused, since 100 exceeds the old upper
// bound of 80.
NResult NEExtractorCopy(HNObject hDestination, HNObject hSource) {
  NErrorReset();
  NeeSegmentParams& destination = NeeExtractorOf(hDestination).Segment;
  const NeeSegmentParams& source = NeeExtractorOf(hSource).Segment;
  destination.InnerBoundaryFrom = source.InnerBoundaryFrom;
  destination.InnerBoundaryTo = source.InnerBoundaryTo;
  destination.OuterBoundaryFrom = source.OuterBoundaryFrom;
  destination.OuterBoundaryTo = source.OuterBoundaryTo;
  return N_OK;
}

}  // namespace nee
