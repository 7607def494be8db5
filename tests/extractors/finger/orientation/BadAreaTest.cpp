#include <gtest/gtest.h>

#include <algorithm>

#include "extractors/finger/TestImages.h"
#include "finger/orientation/BadArea.h"

namespace fingertest {
namespace {

// A record read in place: only its singular-point lists matter here.
struct SingularRecord {
  NFRecord record{};
  NFCore core{};

  SingularRecord() = default;
  SingularRecord(uint16_t x, uint16_t y) : core{x, y, -1} {
    record.Cores.Items = &core;
    record.Cores.Count = 1;
  }
};

TEST(BadArea, RunningCountsEqualDirectCountsForEveryWindowSize) {
  const TestImage coherences = RandomImage(36, 25, 13);
  const TestImage orientations = MakeImage(36, 25, [](NInt x, NInt y) { return (x + y) % 128; });
  const SingularRecord none;
  for (NInt radius = 0; radius <= 32; ++radius) {
    TestImage marked(orientations);
    NByte quality = 0;
    ASSERT_EQ(nfe::NfeBadAreaMask(marked.Image(), coherences.Image(), none.record, {radius, 128, 0},
                                  &quality),
              N_OK);
    NLong sum = 0;
    NLong count = 0;
    const NInt side = 2 * radius + 1;
    for (NInt y = 0; y < 25; ++y) {
      for (NInt x = 0; x < 36; ++x) {
        NInt coherent = 0;
        for (NInt j = std::max(0, y - radius); j <= std::min(24, y + radius); ++j) {
          for (NInt i = std::max(0, x - radius); i <= std::min(35, x + radius); ++i)
            coherent += coherences.At(i, j) > 128 ? 1 : 0;
        }
        const bool usable = coherent > side * side / 2;
        ASSERT_EQ(marked.At(x, y), orientations.At(x, y) | (usable ? 0 : 0x80))
            << "radius " << radius << " at " << x << "," << y;
        if (usable) {
          sum += coherences.At(x, y);
          ++count;
        }
      }
    }
    EXPECT_EQ(quality, count == 0 ? 0 : sum / count) << "radius " << radius;
  }
}

TEST(BadArea, OnlyTheSurroundingsOfSingularPointsSurviveFullThreshold) {
  const TestImage coherences = RandomImage(30, 20, 2);
  {
    TestImage orientations(30, 20, 5);
    NByte quality = 77;
    ASSERT_EQ(nfe::NfeBadAreaMask(orientations.Image(), coherences.Image(), SingularRecord().record,
                                  {3, 255, 5}, &quality),
              N_OK);
    EXPECT_EQ(orientations.Pixels(), TestImage(30, 20, 5 | 0x80).Pixels());
    EXPECT_EQ(quality, 0);
  }
  TestImage orientations(30, 20, 5);
  const SingularRecord core(10, 8);
  NByte quality = 0;
  ASSERT_EQ(nfe::NfeBadAreaMask(orientations.Image(), coherences.Image(), core.record, {3, 255, 3},
                                &quality),
            N_OK);
  NLong sum = 0;
  NLong count = 0;
  for (NInt y = 0; y < 20; ++y) {
    for (NInt x = 0; x < 30; ++x) {
      const bool near = (x - 10) * (x - 10) + (y - 8) * (y - 8) < 9;
      EXPECT_EQ(orientations.At(x, y), near ? 5 : 5 | 0x80) << x << "," << y;
      if (near) {
        sum += coherences.At(x, y);
        ++count;
      }
    }
  }
  EXPECT_EQ(quality, sum / count);
}

}  // namespace
}  // namespace fingertest
