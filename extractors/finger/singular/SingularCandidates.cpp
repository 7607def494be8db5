/*
 * Runs the steps from image to candidates in a fixed order: block orientations with their
 * coherences, then the marking of bad blocks, then the ring search, which skips neighbourhoods
 * containing marked blocks. CandidateList owns the result.
 */
#include "finger/singular/SingularCandidates.h"

#include "finger/orientation/BlockOrientations.h"
#include "finger/rows/RowImageStore.h"
#include "finger/singular/Candidates.h"

namespace nfe {

NResult CandidateList::Create() { return nbase::ListInit(features_.SingularPoints); }

CandidateList::~CandidateList() {
  // Items is still null when Create was never called, and then there is nothing to free.
  if (features_.SingularPoints.Items != nullptr) nbase::ListFree(features_.SingularPoints);
}

NResult NfeLocateSingularCandidates(const RowImage& image, NUInt blockSize, const OrientationSettings& settings,
                                    NByte badAreaMinCoherence, CandidateList* pCandidates) {
  const BlockGrid grid = BlockGridOf(image.width, image.height, blockSize);
  // Returns with the list untouched, so it is empty only if it was before.
  if (grid.columns == 0 || grid.rows == 0) return N_OK;
  RowImageStore orientations;
  RowImageStore coherences;
  N_CHECK(orientations.Allocate(grid.columns, grid.rows));
  N_CHECK(coherences.Allocate(grid.columns, grid.rows));
  N_CHECK(NfeBlockOrientations(image, blockSize, settings, orientations.Image(), coherences.Image()));
  N_CHECK(NfeMarkBadBlocks(orientations.Image(), coherences.Image(), badAreaMinCoherence));
  return NfeFindSingularCandidates(orientations.Image(), pCandidates->Features());
}

}  // namespace nfe
