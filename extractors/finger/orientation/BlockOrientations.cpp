/*
 * Builds a coarse orientation grid in two stages: gradient tensors are gathered per block, then
 * each block's 3 x 3 neighbourhood is averaged and converted to an orientation and a coherence.
 * Rows first collect in per-column sums, which are emptied into wider block sums at fixed points.
 * NfeMarkBadBlocks is a separate pass over finished coherences and changes only the orientations.
 */
#include "finger/orientation/BlockOrientations.h"

#include <algorithm>

#include "common/ScratchBlock.h"
#include "finger/orientation/TensorRows.h"
#include "finger/rows/ImageChecks.h"

namespace nfe {

namespace {

// At most this many coherent blocks around a block make it bad.
constexpr NInt kMostCoherentOfBadBlock = 4;

// Adds the column sums to the blocks of one block row and clears them.
void FlushColumns(const TensorColumns& columns, NUInt width, NUInt blockSize, NUInt lastColumn, Tensor* blockRow) {
  // Column 0 has no left neighbour and so no gradient. For width 32 and blocks of 16, lastColumn
  // is 30: block 0 receives columns 1 .. 15 and block 1 columns 16 .. 30.
  for (NUInt x = 1; x <= lastColumn;) {
    const NUInt block = x / blockSize;
    const NUInt end = std::min(lastColumn, (block + 1) * blockSize - 1);
    Tensor part{};
    for (; x <= end; ++x) part += Tensor{columns.xx[x], columns.yy[x], columns.xy[x]};
    blockRow[block] += part;
  }
  // Without clearing, the next flush would add these rows a second time.
  for (NInt* term : {columns.xx, columns.yy, columns.xy}) std::fill_n(term, width, 0);
}

// The gradient tensor summed over the interior pixels of every block. The
// block sums are 64-bit: over a block of extreme gradients 32 bits would
// wrap. columns: 3 x width zeros.
void SumBlocks(const RowImage& image, NUInt blockSize, BlockGrid grid, const TensorColumns& columns, Tensor* sums) {
  // Also keeps the unsigned subtractions of 2 below from wrapping.
  if (image.width < 3 || image.height < 3) return;  // no pixel has all 8 neighbours
  // Stops at the last interior row or the last row of a whole block, whichever comes first: height
  // 40 with blocks of 16 has 2 block rows and ends at row 31, not 38.
  const NUInt lastRow = std::min(image.height - 2, grid.rows * blockSize - 1);
  const NUInt lastColumn = std::min(image.width - 2, grid.columns * blockSize - 1);
  NUInt rowsIn = 0;
  for (NUInt y = 1; y <= lastRow; ++y) {
    const GradientRows rows{image.Row(y - 1), image.Row(y), image.Row(y + 1)};
    ExchangeGradientRows(&rows, nullptr, image.width, columns);
    ++rowsIn;
    // The sums are flushed at a block's last row so that rows of two blocks never mix, at the end
    // of the image, and when the columns hold as many rows as they may. A tall block is therefore
    // flushed several times, each time adding to the same block sums.
    if (y % blockSize == blockSize - 1 || y == lastRow || rowsIn == kMostTensorColumnRows) {
      FlushColumns(columns, image.width, blockSize, lastColumn, sums + NULong{y / blockSize} * grid.columns);
      rowsIn = 0;
    }
  }
}

Tensor NeighbourhoodSum(const Tensor* sums, BlockGrid grid, NUInt column, NUInt row) {
  Tensor total{};
  // The start is chosen by comparison because row - 1 would wrap at 0. Neighbours outside the grid
  // add nothing.
  for (NUInt r = row == 0 ? 0 : row - 1; r <= row + 1 && r < grid.rows; ++r) {
    for (NUInt c = column == 0 ? 0 : column - 1; c <= column + 1 && c < grid.columns; ++c)
      total += sums[NULong{r} * grid.columns + c];
  }
  return total;
}

NResult CheckGridImage(const RowImage& blocks, BlockGrid grid) {
  N_CHECK_NOT_NULL(blocks.rows);
  if (blocks.width != grid.columns || blocks.height != grid.rows)
    return nbase::Fail(N_E_ARGUMENT, kBlockGridMismatch);
  return N_OK;
}

}  // namespace

BlockGrid BlockGridOf(NUInt width, NUInt height, NUInt blockSize) {
  return {width / blockSize, height / blockSize};
}

NResult NfeBlockOrientations(const RowImage& image, NUInt blockSize,
                             const OrientationSettings& settings, const RowImage& orientations,
                             const RowImage& coherences) {
  N_CHECK(CheckImage(image));
  if (blockSize == 0) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, kBlockSizeIsZero);
  const BlockGrid grid = BlockGridOf(image.width, image.height, blockSize);
  // An image smaller than one block succeeds here, before the output images are looked at.
  if (grid.columns == 0 || grid.rows == 0) return N_OK;
  N_CHECK(CheckGridImage(orientations, grid));
  N_CHECK(CheckGridImage(coherences, grid));

  nfeatures::Scratch<Tensor> sums;
  nfeatures::Scratch<NInt> columns;
  // Both buffers are only added to, so they must start out as zeros.
  N_CHECK(nfeatures::AllocateScratch(NULong{grid.columns} * grid.rows, sums, true));
  N_CHECK(nfeatures::AllocateScratch(3 * NULong{image.width}, columns, true));
  SumBlocks(image, blockSize, grid, {columns.get(), columns.get() + image.width, columns.get() + 2 * NULong{image.width}},
            sums.get());

  // The neighbourhood sums are means over 9 blocks of blockSize^2 pixels.
  const NLong divisor = 9 * NLong{blockSize} * blockSize;
  const FingerLookups& lookups = NfeFingerLookups();
  for (NUInt r = 0; r < grid.rows; ++r) {
    for (NUInt c = 0; c < grid.columns; ++c) {
      const Tensor sum = NeighbourhoodSum(sums.get(), grid, c, r);
      // Adding half the divisor rounds a non-negative sum to the nearest integer: with blocks of
      // 16 the divisor is 2304, and 3456 becomes 4608 / 2304 = 2. The divisor stays the same at
      // the grid's edge, where fewer blocks are summed, so means come out smaller there.
      const Tensor mean{(sum.xx + divisor / 2) / divisor, (sum.yy + divisor / 2) / divisor,
                        (sum.xy + divisor / 2) / divisor};
      const LocalOrientation local = OrientationOf(mean, settings, lookups);
      orientations.Row(r)[c] = local.orientation;
      coherences.Row(r)[c] = local.coherence;
    }
  }
  return N_OK;
}

// The counts come from coherences and the marks go to orientations, so marking one block does not
// influence its neighbours.
NResult NfeMarkBadBlocks(const RowImage& orientations, const RowImage& coherences,
                         NByte minCoherence) {
  N_CHECK(CheckSameSize(orientations, coherences));
  const NUInt columns = orientations.width;
  const NUInt rows = orientations.height;
  for (NUInt r = 0; r < rows; ++r) {
    for (NUInt c = 0; c < columns; ++c) {
      NInt coherent = 0;
      for (NUInt j = r == 0 ? 0 : r - 1; j <= r + 1 && j < rows; ++j) {
        for (NUInt i = c == 0 ? 0 : c - 1; i <= c + 1 && i < columns; ++i)
          coherent += coherences.Row(j)[i] > minCoherence ? 1 : 0;
      }
      // A corner block has at most 4 blocks in its neighbourhood, itself included, so it is marked
      // whatever their coherence.
      if (coherent <= kMostCoherentOfBadBlock) orientations.Row(r)[c] |= 0x80;
    }
  }
  return N_OK;
}

}  // namespace nfe
