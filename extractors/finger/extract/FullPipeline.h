// The full pipeline at the processing resolution, a stage at a time. The
// extraction runs every stage in order (NfeExtractFeatures); the tools that
// draw what a stage makes run up to it and read the work images it left.
// Each view is valid from the stage that names it until the next one.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "finger/extract/PipelineArguments.h"
#include "finger/extract/WorkImages.h"
#include "finger/filtering/OrientedFilter.h"
#include "finger/instance/NFExtractorObject.h"
#include "finger/rows/RowImage.h"
#include "finger/singular/SingularCandidates.h"

namespace nfe {

class FullPipeline {
 public:
  // image is changed in place into the image the caller gets back; record
  // receives the features. kernels is the long set the extraction filters
  // with, or the short set in its place, so that a tool can judge the short
  // kernels on the same print (the adaptive passes, which only exist with
  // the long set, are then left out).
  FullPipeline(const RowImage& image, NFRecord& record, const NfeParams& params,
               const PipelineArguments& arguments, KernelSetKind kernels = KernelSetKind::kLong);

  // The work images, all of the image's size, and for a new record the
  // list the singular-point candidates go into.
  NResult Allocate();
  // Scanner edges, denoising, the 3 x 3 mean of the image, and the
  // normalised image.
  NResult Normalise();
  // The singular-point candidates on the block field, the pixel
  // orientation field with its coherence, the singular points, and the
  // usable-area mask with the record's Quality.
  NResult Orient();
  // Smoothing along the ridges, binarisation, the filtering passes followed
  // by a second binarisation, majority smoothing, the record's G, and the
  // singular points cut to their limits.
  NResult Binarize();
  // The minutia sets the record's SubRecordMask asks for, and the image the
  // caller gets back (binary or skeleton, white outside the usable area).
  NResult FindMinutiae();

  // From Normalise.
  RowImage Normalised() const { return work_[kN]; }
  // From Orient: orientations 0 .. 127 with bit 7 set outside the usable
  // area, and their coherences.
  RowImage Orientations() const { return work_[kO]; }
  RowImage Coherences() const { return work_[kC]; }
  // From Binarize: the binary image (0 ridge, 255 background), thinned to
  // the skeleton by FindMinutiae.
  RowImage Binary() const { return work_[kF]; }

 private:
  // The work images by the role they play: N normalised (later coherence,
  // G and levels), O orientation, C coherence, G ridge density, U binary
  // before filtering and O2 its orientation, F final binary, the two
  // inverted ones, W ridge-count scratch.
  enum Work : std::size_t { kN, kO, kC, kG, kU, kO2, kUInverted, kF, kFInverted, kW, kWorkCount };

  // The first binarisation, on the image smoothed along the ridges, and
  // the filtering passes followed by the second.
  NResult SmoothAndFilter();

  RowImage image_;
  NFRecord& record_;
  const NfeParams& params_;
  PipelineArguments arguments_;
  KernelSetKind kernels_;
  WorkImages<kWorkCount> work_;
  CandidateList candidates_;
};

}  // namespace nfe
