// The block orientation field: one ridge orientation and coherence per
// square block, from the gradient tensor summed over the block and its 8
// neighbours, and the marking of blocks whose neighbourhood is incoherent.
#pragma once

#include "finger/orientation/TensorOrientation.h"
#include "finger/rows/RowImage.h"

namespace nfe {

// The grid of whole blocks: partial blocks at the right and bottom are
// dropped.
struct BlockGrid {
  NUInt columns;
  NUInt rows;
};
BlockGrid BlockGridOf(NUInt width, NUInt height, NUInt blockSize);

// blockSize is 16 in the full pipeline and 8 in the light one; orientations
// and coherences are images of the grid's size (nothing is written when the
// grid is empty).
NResult NfeBlockOrientations(const RowImage& image, NUInt blockSize,
                             const OrientationSettings& settings, const RowImage& orientations,
                             const RowImage& coherences);

// Sets bit 7 of every block with at most 4 blocks of coherence above
// minCoherence in its 3 x 3 neighbourhood (itself included, cut at the
// grid's edge).
NResult NfeMarkBadBlocks(const RowImage& orientations, const RowImage& coherences,
                         NByte minCoherence);

}  // namespace nfe
