/*
 * Random cascade bases are put through CompileCascade under eight window symmetries and the
 * results are compared with the base they came from. One test is behavioural: it moves the pixels
 * of a pattern by a hand-written map and expects the brute-force stage sums not to change. Another
 * is structural and compares the arrays stage by stage. The last needs no base and checks the
 * interval arithmetic of MapDecision alone. The pixel maps are independent of the derivation, so
 * an error in the derivation cannot cancel itself out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "extractors/face/BruteForceCascade.h"
#include "face/detect/compiled/CompiledEvaluator.h"
#include "facetest/CompiledCascadeSupport.h"

namespace {

using facetest::ModelDataOf;

constexpr std::array<NUInt, 6> kStageSizes = {1, 5, 9, 14, 20, 31};
// Must equal the sum of kStageSizes, 1 + 5 + 9 + 14 + 20 + 31 = 80, because the stage loop below
// walks the feature array by these sizes.
constexpr std::size_t kFeatures = 80;
using SmallBase = nle::CascadeArrays<kStageSizes.size(), kFeatures>;

SmallBase RandomBase(std::uint64_t seed) {
  return cascadegen::MakeRandomBase<kStageSizes.size(), kFeatures>(
      kStageSizes, facetest::TestBaseOptions(seed, 12));
}

// Where each symmetry takes the pixel (x, y) of a 24 x 24 window, written out
// as the table of the twelve cascades gives it.
struct PixelMap {
  const char* name;
  nle::WindowSymmetry symmetry;
  std::pair<int, int> (*map)(int x, int y);
};

// 23 is the last row and column index of the window, so 23 - x reflects a column and each map
// stays inside 0 .. 23.
const PixelMap kPixelMaps[] = {
    {"identity", nle::kIdentity,
     [](int x, int y) {
       return std::pair{x, y};
     }},
    {"left-right", nle::kMirrorLeftRight,
     [](int x, int y) {
       return std::pair{23 - x, y};
     }},
    {"top-bottom", nle::kMirrorTopBottom,
     [](int x, int y) {
       return std::pair{x, 23 - y};
     }},
    {"half turn", nle::kHalfTurn,
     [](int x, int y) {
       return std::pair{23 - x, 23 - y};
     }},
    {"main diagonal", nle::kMirrorMainDiagonal,
     [](int x, int y) {
       return std::pair{y, x};
     }},
    {"quarter turn clockwise", nle::kQuarterTurnClockwise,
     [](int x, int y) {
       // The top-left pixel (0, 0) goes to (23, 0), the top-right corner. The anticlockwise map
       // below takes that pixel back to (0, 0), so exchanging the two would be a real error and
       // not a matter of naming.
       return std::pair{23 - y, x};
     }},
    {"quarter turn anticlockwise", nle::kQuarterTurnAnticlockwise,
     [](int x, int y) {
       return std::pair{y, 23 - x};
     }},
    {"anti-diagonal", nle::kMirrorAntiDiagonal,
     [](int x, int y) {
       return std::pair{23 - y, 23 - x};
     }},
};

facetest::PaddedImage PatternImage(std::vector<uint8_t> pixels) {
  return {24, 24, 0, 0, std::move(pixels)};
}

facetest::PaddedImage MappedPattern(const std::vector<uint8_t>& pixels, const PixelMap& map) {
  std::vector<uint8_t> mapped(pixels.size());
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const auto [mx, my] = map.map(x, y);
      // Pixels are pushed from source to target. Each map is one-to-one on the window, so every
      // target is written exactly once and no zero from the initialisation is left.
      mapped[my * 24 + mx] = pixels[y * 24 + x];
    }
  }
  return PatternImage(std::move(mapped));
}

TEST(CascadeDerivation, EverySymmetryGivesTheBaseStageSumsOnTheMappedPattern) {
  std::mt19937 rng(4111);
  std::map<int, int> typesSeen;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    const SmallBase base = RandomBase(seed);
    const facetest::CascadeModelData baseModel = ModelDataOf(base);
    // Counted once per base, outside the symmetry loop, to show at the end that the random bases
    // drew 14 different feature types.
    for (const NleCalcFeature& feature : base.calcFeatures) ++typesSeen[feature.Type];
    for (const PixelMap& map : kPixelMaps) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << map.name);
      const auto derived = nle::CompileCascade(base, map.symmetry);
      const facetest::CascadeModelData derivedModel = ModelDataOf(derived.arrays);
      for (int pattern = 0; pattern < 4; ++pattern) {
        const std::vector<uint8_t> pixels = facetest::RandomPattern(rng, 24);
        // Grouping by kind may reorder a stage's weak classifiers, but a sum does not depend on
        // order, so exact equality is expected.
        ASSERT_EQ(
            facetest::BruteForceStageSums(derivedModel, MappedPattern(pixels, map), 1.0, 0, 0),
            facetest::BruteForceStageSums(baseModel, PatternImage(pixels), 1.0, 0, 0));
      }
    }
  }
  EXPECT_EQ(typesSeen.size(), 14u);
}

// Stage sizes, thresholds, largest sums and the Ids of every stage stay the
// base's; each stage holds its weak classifiers grouped by kind, in kind
// order, as KindCounts tells; equal Ids keep equal geometry.
TEST(CascadeDerivation, StagesKeepTheBaseFeaturesGroupedByKind) {
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    const SmallBase base = RandomBase(seed);
    for (const PixelMap& map : kPixelMaps) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << map.name);
      const auto derived = nle::CompileCascade(base, map.symmetry);
      const auto& arrays = derived.arrays;
      EXPECT_EQ(arrays.featureCounts, base.featureCounts);
      EXPECT_EQ(arrays.thresholds, base.thresholds);
      EXPECT_EQ(arrays.totalErrors, base.totalErrors);
      EXPECT_TRUE(nle::IsDerivableBase(arrays));

      // Lives across all stages of one derivation, so an Id that recurs in a later stage is
      // compared with its first occurrence too.
      std::map<NUInt, const NleCalcFeature*> byId;
      std::size_t start = 0;
      for (std::size_t s = 0; s < kStageSizes.size(); ++s) {
        const std::size_t end = start + kStageSizes[s];
        std::vector<NUInt> baseIds, derivedIds;
        NleKindCounts counts{};
        int previousKind = 0;
        for (std::size_t i = start; i < end; ++i) {
          baseIds.push_back(base.calcFeatures[i].Id);
          const NleCalcFeature& feature = arrays.calcFeatures[i];
          derivedIds.push_back(feature.Id);
          const int kind = nle::ShapeKindOf(feature.Type);
          // Starting from 0, this also stops a negative kind before it is used as an index into
          // counts.
          ASSERT_GE(kind, previousKind);
          previousKind = kind;
          ++counts[kind];
          const auto [first, added] = byId.emplace(feature.Id, &feature);
          if (!added) {
            EXPECT_TRUE(nle::detail::SameGeometry(*first->second, feature));
          }
        }
        EXPECT_EQ(counts, derived.kindCounts[s]);
        // Both lists are sorted because only the order within a stage may change; repeated Ids
        // must still occur equally often.
        std::sort(baseIds.begin(), baseIds.end());
        std::sort(derivedIds.begin(), derivedIds.end());
        EXPECT_EQ(derivedIds, baseIds);
        start = end;
      }
    }
  }
}

// The decision of an interval at value v equals that of the mirrored interval
// at -v, for every interval, wrapping ones included.
TEST(CascadeDerivation, MirroredIntervalsDecideExactlyAsTheBase) {
  const NInt lows[] = {INT32_MIN, -300, -92, -1, 0, 1, 77, INT32_MAX};
  const NUInt widths[] = {0, 1, 90, 400, 0x7FFFFFFFu, 0xFFFFFF00u, UINT32_MAX};
  // Starts at INT32_MIN + 1 because the test negates each value, and -INT32_MIN does not fit in an
  // NInt.
  const NInt values[] = {
      INT32_MIN + 1, -100000, -301,     -300, -93, -92, -2, -1, 0, 1, 2, 76, 77, 78,
      300,           100000,  INT32_MAX};
  for (const NInt low : lows) {
    for (const NUInt width : widths) {
      const NleHiddenFeature hidden{30, 8, low, width, 17, 0};
      const NleCalcFeature bands{0, 30, 5, 7, {14, 3, 3, 3, 0, 0}, {}};
      const nle::MappedFeature kept{bands, false};
      const nle::MappedFeature exchanged{bands, true};
      const NleHiddenFeature same = nle::MapDecision(hidden, kept);
      const NleHiddenFeature mirrored = nle::MapDecision(hidden, exchanged);
      EXPECT_EQ(same.Low, low);
      // The interval includes both ends, so Low .. Low + Width becomes -Low - Width .. -Low. For
      // Low -92 and Width 90, -92 .. -2 becomes 2 .. 92. Unsigned arithmetic keeps this defined
      // when the ends wrap, as with Low INT32_MIN.
      EXPECT_EQ(static_cast<NUInt>(mirrored.Low), 0u - static_cast<NUInt>(low) - width);
      EXPECT_EQ(mirrored.Width, width);
      // The leaves stay in place: the sign change is absorbed by moving the interval, not by
      // swapping inside and outside.
      EXPECT_EQ(mirrored.InsideValue, 17u);
      EXPECT_EQ(mirrored.OutsideValue, 0u);
      for (const NInt v : values) {
        EXPECT_EQ(nle::Decision(mirrored, -v), nle::Decision(hidden, v))
            << "Low " << low << ", Width " << width << ", value " << v;
      }
    }
  }
}

}  // namespace
