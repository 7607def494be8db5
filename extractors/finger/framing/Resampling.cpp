/*
 * Fills a destination image from a box of source pixels with one of several kernels, chosen by
 * comparing the two sizes. A fixed-ratio kernel needs the same ratio on both axes; half the width
 * at equal height, for instance, is interpolated. The kernels do not compare the box with the
 * source image's size, so the caller must keep it inside.
 */
#include "finger/framing/Resampling.h"

#include <algorithm>

#include "common/ScratchBlock.h"
#include "finger/rows/ImageChecks.h"

namespace nfe {
namespace {

void Copy(SourcePixels source, FrameBox box, const RowImage& destination) {
  for (NUInt y = 0; y < destination.height; ++y)
    std::copy_n(source.Row(box.y + static_cast<NInt>(y)) + box.x, destination.width, destination.Row(y));
}

// The mean of each factor x factor block, rounded.
template <NInt kFactor>
void BlockMean(SourcePixels source, FrameBox box, const RowImage& destination) {
  // Half the number of pixels in a block, so that the shift, a division by 4 or 16, rounds to
  // nearest: a 2 x 2 block summing to 10 gives (10 + 2) >> 2 = 3.
  constexpr NInt kRound = kFactor * kFactor / 2;
  constexpr NInt kShift = kFactor == 2 ? 2 : 4;
  for (NUInt y = 0; y < destination.height; ++y) {
    NByte* out = destination.Row(y);
    const NInt top = box.y + static_cast<NInt>(y) * kFactor;
    for (NUInt x = 0; x < destination.width; ++x) {
      const NInt left = box.x + static_cast<NInt>(x) * kFactor;
      NInt sum = kRound;
      for (NInt dy = 0; dy < kFactor; ++dy) {
        const NByte* row = source.Row(top + dy) + left;
        for (NInt dx = 0; dx < kFactor; ++dx) sum += row[dx];
      }
      out[x] = static_cast<NByte>(sum >> kShift);
    }
  }
}

// Doubling: inside the border each 2 x 2 output block is weighted 9 : 3 : 3 : 1
// from the source block above and to the left of its pixel; the border
// pixels are repeated.
void Double(SourcePixels source, FrameBox box, const RowImage& destination) {
  const auto at = [&](NInt i, NInt j) { return static_cast<NInt>(source.Row(box.y + i)[box.x + j]); };
  for (NInt i = 0; i < box.height; ++i) {
    NByte* upper = destination.Row(static_cast<NUInt>(2 * i));
    NByte* lower = destination.Row(static_cast<NUInt>(2 * i + 1));
    for (NInt j = 0; j < box.width; ++j) {
      // Row 0 and column 0 have no source pixel above or to the left. A box less than 3 pixels
      // wide or high has no inner pixels, so all of it is repeated.
      if (i >= 1 && i <= box.height - 2 && j >= 1 && j <= box.width - 2) {
        const NInt ul = at(i - 1, j - 1), ur = at(i - 1, j), ll = at(i, j - 1), lr = at(i, j);
        // The weights add up to 16, and 8 rounds: ul = 100 with the other three at 20 gives (900 +
        // 120 + 20 + 8) >> 4 = 65.
        upper[2 * j] = static_cast<NByte>((9 * ul + 3 * (ur + ll) + lr + 8) >> 4);
        upper[2 * j + 1] = static_cast<NByte>((9 * ur + 3 * (ul + lr) + ll + 8) >> 4);
        lower[2 * j] = static_cast<NByte>((9 * ll + 3 * (ul + lr) + ur + 8) >> 4);
        lower[2 * j + 1] = static_cast<NByte>((9 * lr + 3 * (ur + ll) + ul + 8) >> 4);
      } else {
        const auto value = static_cast<NByte>(at(i, j));
        upper[2 * j] = upper[2 * j + 1] = lower[2 * j] = lower[2 * j + 1] = value;
      }
    }
  }
}

// Where destination position i falls in a source of size sourceSize: the
// sample index and its weight in 256ths; a weight of 0 is taken as 128 when
// the sizes differ.
struct Tap {
  NInt index;
  NInt next;
  NInt weight;
};

// From 300 pixels to 200, i = 1 has position 300, so index 1, remainder 100 and weight (25600 +
// 100) / 200 = 128. The index stays inside the source as long as i is below destinationSize, and
// next repeats the last sample at the far edge.
Tap TapOf(NInt i, NInt sourceSize, NInt destinationSize) {
  const NLong position = static_cast<NLong>(i) * sourceSize;
  const auto index = static_cast<NInt>(position / destinationSize);
  const NLong remainder = position % destinationSize;
  auto weight = static_cast<NInt>((256 * remainder + destinationSize / 2) / destinationSize);
  if (weight == 0 && sourceSize != destinationSize) weight = 128;
  return {index, std::min(index + 1, sourceSize - 1), weight};
}

NResult Bilinear(SourcePixels source, FrameBox box, const RowImage& destination) {
  nfeatures::Scratch<Tap> columns;
  N_CHECK(nfeatures::AllocateScratch(destination.width, columns));
  const auto width = static_cast<NInt>(destination.width);
  // Column taps do not depend on the row, so they are computed once and reused for the whole
  // image.
  for (NInt j = 0; j < width; ++j) columns[j] = TapOf(j, box.width, width);
  for (NUInt i = 0; i < destination.height; ++i) {
    const Tap row = TapOf(static_cast<NInt>(i), box.height, static_cast<NInt>(destination.height));
    const NByte* s0 = source.Row(box.y + row.index) + box.x;
    const NByte* s1 = source.Row(box.y + row.next) + box.x;
    const NInt f = row.weight;
    NByte* out = destination.Row(i);
    for (NInt j = 0; j < width; ++j) {
      const Tap c = columns[j];
      const NInt g = c.weight;
      const NInt lower = g * s1[c.next] + (256 - g) * s1[c.index];
      const NInt upper = (256 - g) * s0[c.index] + g * s0[c.next];
      // Each axis splits a weight of 256, so the sum carries a factor of 65536 and 32768 rounds
      // it. Four samples of 255 come back as 255, so the result fits a byte.
      out[j] = static_cast<NByte>((f * lower + (256 - f) * upper + 32768) >> 16);
    }
  }
  return N_OK;
}

}  // namespace

NResult NfeResample(SourcePixels source, FrameBox box, const RowImage& destination) {
  N_CHECK(CheckImage(destination));
  // With a box side of 0 the bilinear taps would get next = -1 and read outside the box.
  if (box.width <= 0 || box.height <= 0) return nbase::Fail(N_E_ARGUMENT, kEmptyImage);
  const auto sw = static_cast<NLong>(box.width), sh = static_cast<NLong>(box.height);
  const NLong dw = destination.width, dh = destination.height;
  if (sw == dw && sh == dh) {
    Copy(source, box, destination);
  } else if (sw == 2 * dw && sh == 2 * dh) {
    BlockMean<2>(source, box, destination);
  } else if (sw == 4 * dw && sh == 4 * dh) {
    BlockMean<4>(source, box, destination);
  } else if (dw == 2 * sw && dh == 2 * sh) {
    Double(source, box, destination);
  } else {
    // The one kernel that can fail, since it allocates its column table.
    N_CHECK(Bilinear(source, box, destination));
  }
  return N_OK;
}

}  // namespace nfe
