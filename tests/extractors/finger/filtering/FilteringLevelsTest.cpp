// The filtering-level map and the adaptive passes: levels from coherence
// at the default settings and at the largest storable ones, pixels that
// keep level 0, and adaptive filtering against passes of the definition.
#include <gtest/gtest.h>

#include "extractors/finger/TestImages.h"
#include "finger/filtering/FilteringLevels.h"
#include "finger/filtering/OrientedFilter.h"
#include "finger/orientation/PixelOrientations.h"

namespace fingertest {
namespace {

// The default coherences and iteration counts (FilteringMaxCoherence 255,
// FilteringMinCoherence 245, FilteringNecessaryIterations 0,
// FilteringAdditionalIterations 4), a small orientation window and no
// singular-point distance.
constexpr nfe::FilteringLevelSettings kDefaults{4, 255, 245, 0, 4, 0, false};

// The record borrows the core stored beside it, so an instance has to stay where it was built: the
// Items pointer of a copy would still lead to the core of the instance it was copied from.
struct SingularRecord {
  NFRecord record{};
  NFCore core{};

  SingularRecord() = default;
  SingularRecord(uint16_t x, uint16_t y) : core{x, y, -1} {
    record.Cores.Items = &core;
    record.Cores.Count = 1;
  }
};

TEST(FilteringLevels, LevelsFollowCoherenceAndNeverSpillPastThreeBits) {
  struct Case {
    nfe::FilteringLevelSettings settings;
    NInt coherence;
    NByte level;
  };
  // Both counts are far above 7, the most that three bits hold, so the level has to be capped; 255
  // cut to its low bits would give 7 as well, but the sum of 510 at coherence 0 would give 6.
  nfe::FilteringLevelSettings largest = kDefaults;
  largest.necessaryIterations = 255;
  largest.additionalIterations = 255;
  // With the two coherence limits equal there is no span to interpolate over, and the expected
  // level is the necessary count alone, here 0.
  nfe::FilteringLevelSettings flat = kDefaults;
  flat.minCoherence = 255;
  // Between the limits the additional iterations grow as coherence falls: at 250 the level is 0 +
  // 4 * (255 - 250) / (255 - 245) = 2. From 245 down it stays at 4, as the case of 30 shows.
  const Case cases[] = {
      {kDefaults, 255, 0}, {kDefaults, 250, 2}, {kDefaults, 245, 4}, {kDefaults, 30, 4},
      {largest, 255, 7},   {largest, 0, 7},     {flat, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nfe::NfeFilteringLevel(c.coherence, c.settings), c.level)
        << "coherence " << c.coherence << ", N " << c.settings.necessaryIterations;
  }
}

TEST(FilteringLevels, MapKeepsCoherenceBitsAndGivesNoPassesOutsideOrNearSingularPoints) {
  // Noise has low coherence; the largest storable iteration counts must
  // leave bits 3 .. 7 of the coherence alone.
  const TestImage image = RandomImage(30, 24, 81);
  // Bit 7 marks the first six columns unusable and has to survive the call, while the 5 below it
  // is only a placeholder that the new orientations replace.
  TestImage orientations = MakeImage(30, 24, [](NInt x, NInt) { return x < 6 ? 128 | 5 : 5; });
  TestImage coherences = RandomImage(30, 24, 82);
  const TestImage before(coherences);
  nfe::FilteringLevelSettings settings = kDefaults;
  settings.necessaryIterations = 255;
  settings.additionalIterations = 255;
  settings.singularPointDistance = 5;
  const SingularRecord core(20, 12);
  ASSERT_EQ(nfe::NfeFilteringLevels(image.Image(), orientations.Image(), coherences.Image(), core.record,
                                    settings),
            N_OK);

  // The expected orientations come from a separate estimate with the same window of 4 as the
  // settings, made on a copy so that the noise itself is kept.
  TestImage coherence(image);
  TestImage fresh(30, 24);
  ASSERT_EQ(nfe::NfePixelOrientations(coherence.Image(), fresh.Image(), 4, {0, false}), N_OK);
  for (NInt y = 0; y < 24; ++y) {
    for (NInt x = 0; x < 30; ++x) {
      const bool unusable = x < 6;
      // The distance is exclusive: (24, 12) is 4 from the core and gets level 0, while (25, 12) is
      // exactly 5 away and keeps its passes.
      const bool nearCore = (x - 20) * (x - 20) + (y - 12) * (y - 12) < 25;
      EXPECT_EQ(coherences.At(x, y) & ~7, before.At(x, y) & ~7);
      EXPECT_EQ(coherences.At(x, y) & 7, unusable || nearCore ? 0 : 7) << x << ", " << y;
      EXPECT_EQ(orientations.At(x, y), fresh.At(x, y) | (unusable ? 128 : 0));
    }
  }
}

TEST(AdaptiveFilter, FiltersEachPixelAsManyTimesAsItsLevelAndLeavesTheRest) {
  const TestImage original = RandomImage(34, 27, 91);
  const TestImage orientations = RandomImage(34, 27, 92);
  // The low three bits are the level and the five above are a payload the filter must not lose.
  // The remainder by 31 keeps the sum within a byte: at most 8 * 30 + 7 = 247.
  const TestImage startLevels = MakeImage(34, 27, [](NInt x, NInt y) { return 8 * (x % 31) + (x * y) % 8; });
  TestImage image(original);
  TestImage levels(startLevels);
  ASSERT_EQ(nfe::NfeAdaptiveFilter(image.Image(), orientations.Image(), levels.Image()), N_OK);

  // Pass k of the definition filters the pixels whose level exceeds k.
  std::vector<NByte> expected = original.Pixels();
  // Seven passes are enough, as no level exceeds 7; a pixel of level 3 changes in passes 0, 1 and
  // 2.
  for (NInt pass = 0; pass < 7; ++pass) {
    // Each pass reads a snapshot of the whole previous result, so a pixel never sees a neighbour
    // already filtered in the same pass.
    TestImage source(34, 27);
    for (NInt y = 0; y < 27; ++y) {
      for (NInt x = 0; x < 34; ++x) source.At(x, y) = expected[y * 34 + x];
    }
    TestImage single(source);
    ASSERT_EQ(nfe::NfeOrientedFilter(orientations.Image(), single.Image(), nfe::KernelSetKind::kLong), N_OK);
    for (NInt y = 0; y < 27; ++y) {
      for (NInt x = 0; x < 34; ++x) {
        if ((startLevels.At(x, y) & 7) > pass) expected[y * 34 + x] = single.At(x, y);
      }
    }
  }
  EXPECT_EQ(image.Pixels(), expected);
  for (NInt y = 0; y < 27; ++y) {
    // The filter uses up the level map: the level bits come back as 0 and the payload above them
    // is unchanged, so a second run needs a new map.
    for (NInt x = 0; x < 34; ++x) EXPECT_EQ(levels.At(x, y), startLevels.At(x, y) & ~7);
  }
}

TEST(AdaptiveFilter, PixelsNearASingularPointAreUntouched) {
  const TestImage original = RandomImage(32, 32, 93);
  TestImage orientations(32, 32, 0);
  TestImage coherences(32, 32, 0);
  const SingularRecord core(16, 16);
  nfe::FilteringLevelSettings settings = kDefaults;
  settings.singularPointDistance = 6;
  ASSERT_EQ(nfe::NfeFilteringLevels(original.Image(), orientations.Image(), coherences.Image(), core.record,
                                    settings),
            N_OK);
  TestImage image(original);
  // The orientations and levels just written by NfeFilteringLevels are the input here, so the two
  // calls have to keep this order.
  ASSERT_EQ(nfe::NfeAdaptiveFilter(image.Image(), orientations.Image(), coherences.Image()), N_OK);
  // Without this count the test would also pass if the filter changed no pixel at all.
  NInt changed = 0;
  for (NInt y = 0; y < 32; ++y) {
    for (NInt x = 0; x < 32; ++x) {
      if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 36) {
        EXPECT_EQ(image.At(x, y), original.At(x, y)) << x << ", " << y;
      } else {
        changed += image.At(x, y) != original.At(x, y) ? 1 : 0;
      }
    }
  }
  EXPECT_GT(changed, 0) << "noise away from the core has low coherence and is filtered";
}

}  // namespace
}  // namespace fingertest
