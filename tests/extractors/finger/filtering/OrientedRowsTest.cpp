// The SSE2 interior and border filter rows against their scalar twins, bit
// for bit, with both kernel sets: rows whose orientations come in runs of
// every length from one to nine, each run a few orientations on from the
// last (as ridges turn) or anywhere (as in noise), so that groups of eight
// hold one to many orientations of one to all sectors, with pixels left
// alone among them, over random source rows narrower and wider than the
// chunks the vector rows take.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "finger/filtering/KernelSets.h"
#include "finger/filtering/OrientedRows.h"

namespace fingertest {
namespace {

// Rows of width pixels with span columns of margin either side, as the
// filter keeps them; the border kernels see words that are 1 on the centre
// row and 0 or 1 at random elsewhere, so that every tap counts or not, and
// source pixels of 0 where they are 0.
template <typename Row>
void ExpectTwinsAgree(const nfe::OrientedKernelSet<Row>& set, NULong width, std::mt19937& random) {
  const auto span = static_cast<NULong>(set.reach);
  const NULong stride = width + 2 * span;
  std::vector<nfe::SourceWord> source((2 * span + 1) * stride), inside((2 * span + 1) * stride);
  for (nfe::SourceWord& pixel : source) pixel = static_cast<NByte>(random() % 4 == 0 ? (random() & 1) * 255 : random());
  for (nfe::SourceWord& word : inside) word = static_cast<nfe::SourceWord>(random() % 3 != 0);
  std::fill_n(inside.begin() + static_cast<std::ptrdiff_t>(span * stride), stride, nfe::SourceWord{1});
  // Outside, the source reads zeros.
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<nfe::SourceWord>(source[i] * inside[i]);
  const auto kernels = std::make_unique<nfe::StrideKernels>();
  ASSERT_EQ(nfe::KernelsOf(set, stride, *kernels), N_OK);
  const nfe::ExactDivider divider(static_cast<NUInt>(set.sum));
  const nfe::SourceWord* centre = source.data() + span * stride + span;
  const nfe::SourceWord* insideCentre = inside.data() + span * stride + span;
  for (const NUInt step : {5u, 128u}) {
    for (NULong run = 1; run <= 9; ++run) {
      std::vector<NInt> orientations(width);
      NInt o = static_cast<NInt>(random() % 128);
      for (NULong x = 0; x < width; ++x) {
        if (x % run == 0) o = static_cast<NInt>((o + 1 + random() % step) % 128);
        orientations[x] = random() % 11 == 0 ? nfe::kNoFilter : o;
      }
      std::vector<NByte> scalar(width, 7), sse2(width, 7);
      nfe::FilterInteriorScalar({kernels.get(), orientations.data(), centre, &divider, scalar.data()}, span,
                                width - span);
      nfe::FilterInteriorSse2({kernels.get(), orientations.data(), centre, &divider, sse2.data()}, span,
                              width - span);
      ASSERT_EQ(scalar, sse2) << "interior, runs of " << run << ", steps below " << step;
      nfe::FilterBorderScalar({kernels.get(), orientations.data(), centre, insideCentre, scalar.data()}, 0, width);
      nfe::FilterBorderSse2({kernels.get(), orientations.data(), centre, insideCentre, sse2.data()}, 0, width);
      ASSERT_EQ(scalar, sse2) << "border, runs of " << run << ", steps below " << step;
    }
  }
}

TEST(OrientedRows, Sse2RowsEqualScalarRows) {
  std::mt19937 random(104);
  for (int repeat = 0; repeat < 20; ++repeat) {
    // Widths within one chunk of groups and across several, and widths
    // whose last chunk is shorter than a group (the long kernels' interior
    // at 271, the border rows at 259).
    for (const NULong width : {203ul, 259ul, 271ul, 611ul}) {
      ExpectTwinsAgree(nfe::kLongSet, width, random);
      ExpectTwinsAgree(nfe::kShortSet, width, random);
    }
  }
}

}  // namespace
}  // namespace fingertest
