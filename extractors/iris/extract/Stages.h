// The three stages of an iris extraction, run in order on the caller's
// thread: segmentation, normalisation, encoding (iris/coding/IrisCode.h).
#pragma once

#include "NEExtractor.h"
#include "biorecords/NRecordLayouts.h"
#include "common/GrayRaster.h"
#include "iris/edges/NeeImage.h"
#include "iris/instance/NEExtractorObject.h"

namespace nee {

// Both boundaries of one eye as points, for the caller and for the
// plausibility test.
struct NeeSegmentationDetails {
  NInt InnerBoundaryAvailable;
  NeeBoundaryPoint InnerBoundary[NEE_BOUNDARY_POINT_COUNT];
  NInt OuterBoundaryAvailable;
  NeeBoundaryPoint OuterBoundary[NEE_BOUNDARY_POINT_COUNT];
};

// The circles into the record and, with UseSnakes, the contours fitted to
// work (a gap-free copy of the input); then the points. Boundaries are
// reported unavailable where the circles show no eye on the input
// (iris/plausibility/EyeEvidence.h) or are implausible as an iris (ratio
// under 1.05, pupil under 12 pixels, ring under 16 pixels wide).
NResult NeeSegmentStage(const NEExtractor& extractor, const nfeatures::GrayRaster& image,
                        const NeeImage& work, NERecord* record, NeeSegmentationDetails* details);

// The strip and its mask from work, deinterlaced in place, between the
// record's contours (UseSnakes) or circles.
NResult NeeNormalizeStage(const NEExtractor& extractor, const NeeImage& work,
                          const NeeImage& exclusion, const NERecord& record, NByte* strip,
                          NByte* stripMask);

}  // namespace nee
