// One oriented filtering pass over an image, in place: every pixel the
// caller chooses becomes the weighted mean of the line of pixels through
// it along its orientation, read from the values before the pass. Source
// rows are kept in a ring of 2 reach + 1 copies, so the pass needs no
// second image, whatever window chose the orientations.
#pragma once

#include <algorithm>
#include <array>

#include "common/ScratchBlock.h"
#include "finger/arithmetic/ExactDivider.h"
#include "finger/filtering/KernelSets.h"
#include "finger/rows/RowRing.h"

namespace nfe {

namespace filter_detail {

inline constexpr NInt kNoFilter = -1;

// A pixel whose taps all lie inside the image: the weights sum to the
// set's constant.
template <typename Row>
NInt InteriorSum(const Row& kernel, const NByte* const* rows, NInt reach, NULong x) {
  NInt sum = kernel.centre * rows[reach][x];
  for (NInt i = 0; i < kernel.count; ++i) {
    const KernelTap& tap = kernel.taps[i];
    sum += tap.weight * (rows[reach + tap.dy][x + tap.dx] + rows[reach - tap.dy][x - tap.dx]);
  }
  return sum;
}

// A pixel near the border: each pixel of a tap counts only when inside the
// image, and the divisor is the weight that counted, so flat areas stay
// flat up to the edge.
template <typename Row>
NByte BorderValue(const Row& kernel, const NByte* const* rows, NInt reach, NLong x, NLong y, NLong width,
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
  RowRing source;
  N_CHECK(source.Allocate(image.width, std::min<NULong>(2 * reach + 1, height)));
  nfeatures::Scratch<NInt> chosen;
  N_CHECK(nfeatures::AllocateScratch(width, chosen));
  NInt* orientations = chosen.get();
  const ExactDivider divider(static_cast<NUInt>(set.sum));
  // Rows y - reach .. y + reach of the source; rows outside the image are
  // never read (the border path tests every tap).
  std::array<const NByte*, 2 * kLongKernelReach + 1> rows{};
  NULong kept = 0;
  for (NULong y = 0; y < height; ++y) {
    for (; kept <= y + reach && kept < height; ++kept) source.Keep(kept, image.Row(static_cast<NUInt>(kept)));
    for (NInt d = -reach; d <= reach; ++d) {
      const NLong r = static_cast<NLong>(y) + d;
      rows[reach + d] = r >= 0 && r < static_cast<NLong>(height) ? source.Row(static_cast<NULong>(r)) : nullptr;
    }
    choose(y, orientations);
    NByte* out = image.Row(static_cast<NUInt>(y));
    const bool interiorRow = y >= static_cast<NULong>(reach) && y + reach < height;
    for (NULong x = 0; x < width; ++x) {
      const NInt o = orientations[x];
      if (o == kNoFilter) continue;
      const Row& kernel = set.rows[o];
      if (interiorRow && x >= static_cast<NULong>(reach) && x + reach < width) {
        out[x] = static_cast<NByte>(divider.Divide(static_cast<NUInt>(InteriorSum(kernel, rows.data(), reach, x))));
      } else {
        out[x] = BorderValue(kernel, rows.data(), reach, static_cast<NLong>(x), static_cast<NLong>(y),
                             static_cast<NLong>(width), static_cast<NLong>(height));
      }
    }
  }
  return N_OK;
}

}  // namespace nfe
