#include "finger/orientation/BlockOrientations.h"

#include <algorithm>

#include "common/ScratchBlock.h"
#include "finger/orientation/Gradients.h"
#include "finger/rows/ImageChecks.h"

namespace nfe {

namespace {

// At most this many coherent blocks around a block make it bad.
constexpr NInt kMostCoherentOfBadBlock = 4;

// The gradient tensor summed over the interior pixels of every block. The
// sums are 64-bit: over a block of extreme gradients 32 bits would wrap.
void SumBlocks(const RowImage& image, NUInt blockSize, BlockGrid grid, Tensor* sums) {
  if (image.width < 3 || image.height < 3) return;  // no pixel has all 8 neighbours
  const NUInt lastRow = std::min(image.height - 2, grid.rows * blockSize - 1);
  const NUInt lastColumn = std::min(image.width - 2, grid.columns * blockSize - 1);
  for (NUInt y = 1; y <= lastRow; ++y) {
    const NByte* above = image.Row(y - 1);
    const NByte* row = image.Row(y);
    const NByte* below = image.Row(y + 1);
    Tensor* blockRow = sums + NULong{y / blockSize} * grid.columns;
    // A block's part of the row is summed apart and added once, so that
    // the additions do not wait on each other through memory.
    for (NUInt x = 1; x <= lastColumn;) {
      const NUInt block = x / blockSize;
      const NUInt end = std::min(lastColumn, (block + 1) * blockSize - 1);
      Tensor part{};
      for (; x <= end; ++x) {
        const Gradient g = GradientAt(above, row, below, x);
        part += Tensor{NLong{g.gx} * g.gx, NLong{g.gy} * g.gy, NLong{g.gx} * g.gy};
      }
      blockRow[block] += part;
    }
  }
}

Tensor NeighbourhoodSum(const Tensor* sums, BlockGrid grid, NUInt column, NUInt row) {
  Tensor total{};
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
  if (grid.columns == 0 || grid.rows == 0) return N_OK;
  N_CHECK(CheckGridImage(orientations, grid));
  N_CHECK(CheckGridImage(coherences, grid));

  nfeatures::Scratch<Tensor> sums;
  N_CHECK(nfeatures::AllocateScratch(NULong{grid.columns} * grid.rows, sums, true));
  SumBlocks(image, blockSize, grid, sums.get());

  // The neighbourhood sums are means over 9 blocks of blockSize^2 pixels.
  const NLong divisor = 9 * NLong{blockSize} * blockSize;
  const FingerLookups& lookups = NfeFingerLookups();
  for (NUInt r = 0; r < grid.rows; ++r) {
    for (NUInt c = 0; c < grid.columns; ++c) {
      const Tensor sum = NeighbourhoodSum(sums.get(), grid, c, r);
      const Tensor mean{(sum.xx + divisor / 2) / divisor, (sum.yy + divisor / 2) / divisor,
                        (sum.xy + divisor / 2) / divisor};
      const LocalOrientation local = OrientationOf(mean, settings, lookups);
      orientations.Row(r)[c] = local.orientation;
      coherences.Row(r)[c] = local.coherence;
    }
  }
  return N_OK;
}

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
      if (coherent <= kMostCoherentOfBadBlock) orientations.Row(r)[c] |= 0x80;
    }
  }
  return N_OK;
}

}  // namespace nfe
