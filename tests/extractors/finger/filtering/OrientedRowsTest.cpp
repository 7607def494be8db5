// The SSE2 interior filter row against its scalar twin, bit for bit, with
// both kernel sets: rows whose orientations come in runs of every length
// from one to nine (so that groups of eight hold one to many orientations),
// with pixels left alone among them, over random source rows narrower and
// wider than the chunks the vector row takes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "finger/filtering/OrientedKernels.h"
#include "finger/filtering/OrientedRows.h"

namespace fingertest {
namespace {

template <typename Row>
void ExpectTwinsAgree(const Row* rows, NInt sum, NInt reach, NULong width, std::mt19937& random) {
  const auto span = static_cast<NULong>(reach);
  std::vector<nfe::SourceWord> source((2 * span + 1) * width);
  for (nfe::SourceWord& pixel : source) pixel = static_cast<NByte>(random() % 4 == 0 ? (random() & 1) * 255 : random());
  std::vector<nfe::KernelOffsets> kernels;
  for (NInt o = 0; o < nfe::kKernelOrientations; ++o) kernels.push_back(nfe::OffsetsOf(rows[o], width));
  const nfe::ExactDivider divider(static_cast<NUInt>(sum));
  for (NULong run = 1; run <= 9; ++run) {
    std::vector<NInt> orientations(width);
    NInt o = static_cast<NInt>(random() % 128);
    for (NULong x = 0; x < width; ++x) {
      if (x % run == 0) o = static_cast<NInt>((o + 1 + random() % 5) % 128);
      orientations[x] = random() % 11 == 0 ? nfe::kNoFilter : o;
    }
    std::vector<NByte> scalar(width, 7), sse2(width, 7);
    const nfe::SourceWord* centre = source.data() + span * width;
    nfe::FilterInteriorScalar({kernels.data(), orientations.data(), centre, &divider, scalar.data()}, span,
                              width - span);
    nfe::FilterInteriorSse2({kernels.data(), orientations.data(), centre, &divider, sse2.data()}, span,
                            width - span);
    ASSERT_EQ(scalar, sse2) << "runs of " << run;
  }
}

TEST(OrientedRows, Sse2InteriorRowsEqualScalarRows) {
  std::mt19937 random(104);
  for (int repeat = 0; repeat < 20; ++repeat) {
    // Widths within one chunk of groups and across several.
    for (const NULong width : {203ul, 611ul}) {
      ExpectTwinsAgree(nfe::kLongKernels, nfe::kLongKernelSum, nfe::kLongKernelReach, width, random);
      ExpectTwinsAgree(nfe::kShortKernels, nfe::kShortKernelSum, nfe::kShortKernelReach, width, random);
    }
  }
}

}  // namespace
}  // namespace fingertest
