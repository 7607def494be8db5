// The local similarity of the current pipeline: every gallery minutia (a
// matrix row) against the probe minutiae it may meet (columns, the probe's
// sorted order), scored by how well their neighbour slots agree. The matrix
// holds gallery count x probe count entries and is cleared beforehand;
// entries not visited, skipped or scoring 0 stay 0.
#pragma once

#include "finger/preparation/PreparedSubRecord.h"
#include "finger/similarity/SimilaritySettings.h"

namespace nmatch::finger {

// The form the settings choose.
void FillSimilarity(const PreparedSubRecord& probe, const PreparedSubRecord& gallery,
                    const SimilaritySettings& settings, NInt* matrix);

// The two forms; they give identical matrices. The vector form needs
// MaxNeighborDistDiff at most kVectorMaxNeighborDistDiff.
void FillSimilarityScalar(const PreparedSubRecord& probe, const PreparedSubRecord& gallery,
                          const SimilaritySettings& settings, NInt* matrix);
void FillSimilaritySse2(const PreparedSubRecord& probe, const PreparedSubRecord& gallery,
                        const SimilaritySettings& settings, NInt* matrix);

}  // namespace nmatch::finger
