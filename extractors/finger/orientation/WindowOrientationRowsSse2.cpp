// Eight pixels at a time (OrientationLanesSse2.h). Each term's window sums
// run along the row four at a time: the columns entering less those
// leaving, summed within the vector (each lane adds itself shifted by one
// and by two lanes) and added to the last sum before them, modulo 2^32,
// which is exact while the sums stay below 2^31. Their rounded means come
// from ExactDivider's multiplication, on magnitudes for xy. The pixels past
// the last whole group take the scalar twin, which starts its windows
// afresh.
#include "finger/orientation/OrientationLanesSse2.h"
#include "finger/orientation/WindowOrientationRows.h"

namespace nfe {

namespace {

using orientation_lanes::EightPixels;
using orientation_lanes::ForSettings;
using orientation_lanes::FourMeans;

// The window sums of one term, four pixels a step.
class RunningSums {
 public:
  // The sums before x = 0: every lane holds the window before the row.
  RunningSums(const NInt* columns, NLong radius) : columns_(columns), radius_(radius) {
    NUInt before = 0;
    for (NLong x = -radius - 1; x < radius; ++x) before += static_cast<NUInt>(columns[x]);
    last_ = _mm_set1_epi32(static_cast<NInt>(before));
  }

  // The sums of the windows around x .. x + 3, x the step after the last.
  [[gnu::always_inline]] __m128i Next(NLong x) {
    __m128i change = _mm_sub_epi32(LoadLanes(columns_ + x + radius_), LoadLanes(columns_ + x - radius_ - 1));
    change = _mm_add_epi32(change, _mm_slli_si128(change, 4));
    change = _mm_add_epi32(change, _mm_slli_si128(change, 8));
    const __m128i sums = _mm_add_epi32(change, last_);
    last_ = _mm_shuffle_epi32(sums, _MM_SHUFFLE(3, 3, 3, 3));
    return sums;
  }

 private:
  const NInt* columns_;
  NLong radius_;
  __m128i last_;
};

// The rounded means of the windows along a row, four pixels a step.
class RunningMeans {
 public:
  RunningMeans(const TensorColumns& columns, NLong radius)
      : xx_(columns.xx, radius),
        yy_(columns.yy, radius),
        xy_(columns.xy, radius),
        divider_(ExactDivider(static_cast<NUInt>((2 * radius + 1) * (2 * radius + 1)))),
        half_(_mm_set1_epi32(static_cast<NInt>((2 * radius + 1) * (2 * radius + 1) / 2))) {}

  // The means around x .. x + 3, x the step after the last; squares are
  // never negative.
  [[gnu::always_inline]] FourMeans Next(NLong x) {
    return {divider_.Divide(_mm_add_epi32(xx_.Next(x), half_)), divider_.Divide(_mm_add_epi32(yy_.Next(x), half_)),
            divider_.DivideTruncating(_mm_add_epi32(xy_.Next(x), half_))};
  }

 private:
  RunningSums xx_;
  RunningSums yy_;
  RunningSums xy_;
  ExactDividerSse2 divider_;
  __m128i half_;
};

}  // namespace

void OrientWindowRowSse2(const TensorColumns& columns, NULong width, NULong radius,
                         const OrientationSettings& settings, NByte* orientations, NByte* coherences) {
  const auto r = static_cast<NLong>(radius);
  const NLong wholeEnd = static_cast<NLong>(width) / 8 * 8;
  ForSettings(settings, coherences != nullptr, [&]<bool Old, bool WithCoherence>() {
    const EightPixels<Old, WithCoherence> pixels(settings);
    RunningMeans means(columns, r);
    for (NLong x = 0; x < wholeEnd; x += 8) {
      const FourMeans low = means.Next(x);
      pixels.Orient(low, means.Next(x + 4), orientations + x, WithCoherence ? coherences + x : nullptr);
    }
  });
  OrientWindowRowScalar({columns.xx + wholeEnd, columns.yy + wholeEnd, columns.xy + wholeEnd},
                        width - static_cast<NULong>(wholeEnd), radius, settings, orientations + wholeEnd,
                        coherences != nullptr ? coherences + wholeEnd : nullptr);
}

}  // namespace nfe
