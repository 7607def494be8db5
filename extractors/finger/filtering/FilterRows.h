// One oriented filtering pass over an image, in place: every pixel the
// caller chooses becomes the weighted mean of the line of pixels through
// it along its orientation, read from the values before the pass. Source
// rows are kept twice over in a ring of 2 reach + 1 rows, so that the rows
// around any output row lie one after another at a fixed stride and every
// tap of a kernel is one fixed offset from the pixel; the pass needs no
// second image, whatever window chose the orientations.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "common/ScratchBlock.h"
#include "finger/arithmetic/ExactDivider.h"
#include "finger/filtering/KernelSets.h"
#include "finger/filtering/OrientedRows.h"

namespace nfe {

namespace filter_detail {

// A pixel near the border: each pixel of a tap counts only when inside the
// image, and the divisor is the weight that counted, so flat areas stay
// flat up to the edge. rows[reach + d] is source row y + d.
template <typename Row>
NByte BorderValue(const Row& kernel, const SourceWord* const* rows, NInt reach, NLong x, NLong y, NLong width,
                  NLong height) {
  NInt sum = kernel.centre * rows[reach][x];
  NInt used = kernel.centre;
  const auto add = [&](NInt dy, NInt dx, NInt weight) {
    const NLong ty = y + dy;
    const NLong tx = x + dx;
    if (ty < 0 || ty >= height || tx < 0 || tx >= width) return;
    sum += weight * rows[reach + dy][tx];
    used += weight;
  };
  for (NInt i = 0; i < kernel.count; ++i) {
    const KernelTap& tap = kernel.taps[i];
    add(tap.dy, tap.dx, tap.weight);
    add(-tap.dy, -tap.dx, tap.weight);
  }
  return static_cast<NByte>(sum / used);
}

// The source rows of a pass, widened to 16 bits: row r in slots
// r mod count and r mod count + count, where count is 2 reach + 1 (or the
// image's height when smaller).
class DoubledRows {
 public:
  NResult Allocate(NUInt width, NULong count) {
    N_CHECK(nfeatures::AllocateScratch(2 * count * width, rows_));
    width_ = width;
    count_ = count;
    return N_OK;
  }

  void Keep(NULong r, const NByte* row) {
    SourceWord* slot = rows_.get() + (r % count_) * width_;
    std::copy_n(row, width_, slot);
    std::copy_n(slot, width_, slot + count_ * width_);
  }

  const SourceWord* Row(NULong r) const { return rows_.get() + (r % count_) * width_; }

  // Row y, with rows y - reach .. y + reach at multiples of the width
  // around it (all kept, and 2 reach + 1 == count).
  const SourceWord* Centre(NULong y, NULong reach) const {
    return rows_.get() + ((y - reach) % count_ + reach) * width_;
  }

 private:
  nfeatures::Scratch<SourceWord> rows_;
  NULong width_ = 0;
  NULong count_ = 1;
};

}  // namespace filter_detail

// choose(y, orientations) fills orientations[x] with 0 .. 127, or
// kNoFilter to leave the pixel, for the whole row y before it is written;
// it may read image row y, which is written after.
template <typename Row, typename Choose>
NResult FilterRows(const RowImage& image, const OrientedKernelSet<Row>& set, Choose choose) {
  using namespace filter_detail;
  const NULong width = image.width;
  const NULong height = image.height;
  const NInt reach = set.reach;
  const auto span = static_cast<NULong>(reach);
  DoubledRows source;
  N_CHECK(source.Allocate(image.width, std::min<NULong>(2 * span + 1, height)));
  nfeatures::Scratch<NInt> chosen;
  nfeatures::Scratch<KernelOffsets> kernels;
  N_CHECK(nfeatures::AllocateScratch(width, chosen));
  N_CHECK(nfeatures::AllocateScratch(kKernelOrientations, kernels));
  for (NInt o = 0; o < kKernelOrientations; ++o) kernels[static_cast<std::size_t>(o)] = OffsetsOf(set.rows[o], width);
  NInt* orientations = chosen.get();
  const ExactDivider divider(static_cast<NUInt>(set.sum));
  // Rows y - reach .. y + reach of the source for the border path; rows
  // outside the image are never read (it tests every tap).
  std::array<const SourceWord*, 2 * kLongKernelReach + 1> rows{};
  NULong kept = 0;
  for (NULong y = 0; y < height; ++y) {
    for (; kept <= y + span && kept < height; ++kept) source.Keep(kept, image.Row(static_cast<NUInt>(kept)));
    for (NInt d = -reach; d <= reach; ++d) {
      const NLong r = static_cast<NLong>(y) + d;
      rows[reach + d] = r >= 0 && r < static_cast<NLong>(height) ? source.Row(static_cast<NULong>(r)) : nullptr;
    }
    choose(y, orientations);
    NByte* out = image.Row(static_cast<NUInt>(y));
    const auto border = [&](NULong from, NULong to) {
      for (NULong x = from; x < to; ++x) {
        const NInt o = orientations[x];
        if (o == kNoFilter) continue;
        out[x] = BorderValue(set.rows[o], rows.data(), reach, static_cast<NLong>(x), static_cast<NLong>(y),
                             static_cast<NLong>(width), static_cast<NLong>(height));
      }
    };
    // Columns span .. width - span - 1 of the rows span .. height - span - 1
    // have every tap inside the image.
    if (y >= span && y + span < height && width > 2 * span) {
      border(0, span);
      FilterInterior({kernels.get(), orientations, source.Centre(y, span), &divider, out}, span, width - span);
      border(width - span, width);
    } else {
      border(0, width);
    }
  }
  return N_OK;
}

}  // namespace nfe
