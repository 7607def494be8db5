// The first half of singular-point extraction both pipelines share: the
// block orientation field of the normalised image, its bad blocks, and the
// candidates found on it, held in a list the pipeline owns.
#pragma once

#include "finger/orientation/TensorOrientation.h"
#include "finger/rows/RowImage.h"
#include "finger/singular/BlockedFeatures.h"

namespace nfe {

// The candidate list of one pipeline run: empty, doubling from 16, freed
// with the run.
class CandidateList {
 public:
  CandidateList() = default;
  ~CandidateList();
  CandidateList(const CandidateList&) = delete;
  CandidateList& operator=(const CandidateList&) = delete;

  // Makes the empty list; the pipeline does so unless it updates a record.
  NResult Create();
  NfeBlockedFeatures* Features() { return &features_; }

 private:
  NfeBlockedFeatures features_{};
};

// Fills the list from image on blockSize blocks (16 full, 8 light); the
// block images live only during the call. An image smaller than three
// blocks has no candidates.
NResult NfeLocateSingularCandidates(const RowImage& image, NUInt blockSize, const OrientationSettings& settings,
                                    NByte badAreaMinCoherence, CandidateList* pCandidates);

}  // namespace nfe
