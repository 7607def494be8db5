// The local similarity: the scalar and SSE2 forms agree bit for bit, the
// direction window and the type groups choose the pairs met, the minutia
// terms and ridge counts exclude what they must and no more, and the slot
// weights have their fixed-point values.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "matchers/finger/EngineTestSupport.h"
#include "finger/parameters/Derivation.h"
#include "finger/similarity/LocalSimilarity.h"
#include "finger/similarity/OlderSimilarity.h"

namespace {

using namespace nmatch::finger;
using enginetest::PreparedRecord;

// Drives the local similarity with random and hand-built neighbourhoods and compares the resulting
// matrices. Records are prepared first, then their neighbour features are usually overwritten, and
// only then does a fill function compute the matrix; overwriting later would have no effect on it.
// Random input serves the comparison of the scalar and SSE2 forms, and fixed neighbourhoods serve
// the checks of windows, types, exclusions and exact scores. The random draws come from one seeded
// engine, so adding or reordering a draw changes the data of everything drawn after it.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  // Both ends are included, and low must not exceed high. The engine's sequence is fixed by the
  // C++ standard but the distribution's mapping is not, so another standard library may draw other
  // values from the same seed.
  NInt Between(NInt low, NInt high) {
    return std::uniform_int_distribution<NInt>(low, high)(engine_);
  }
  bool Chance(double probability) { return std::bernoulli_distribution(probability)(engine_); }

 private:
  std::mt19937 engine_;
};

NFMinutia RandomMinutia(Random& random) {
  // 255 means unknown, so known values stop at 254 and the share of unknown ones is set by the 0.2
  // alone. The draws inside the braces below happen from left to right, which keeps the sequence
  // reproducible.
  const auto feature = [&random] {
    return static_cast<NByte>(random.Chance(0.2) ? 255 : random.Between(0, 254));
  };
  return {static_cast<uint16_t>(random.Between(0, 999)),
          static_cast<uint16_t>(random.Between(0, 999)),
          random.Between(0, 3),
          static_cast<NByte>(random.Between(0, 255)),
          0,
          feature(),
          feature()};
}

// Neighbourhoods scattered about one shared neighbourhood, so that many
// pairs agree in some slots and disagree in others.
void ScatterFeatures(PreparedSubRecord& prepared, const NeighborFeatures& shared, NInt slotCount,
                     Random& random) {
  // Seven times in ten the value stays within spread of the shared one, clamped to the range;
  // otherwise it is drawn from the whole range. The first kind makes slots agree or nearly agree,
  // the second makes them clash.
  const auto near = [&random](int16_t value, NInt spread, NInt low, NInt high) {
    return static_cast<int16_t>(random.Chance(0.7)
                                    ? std::clamp(value + random.Between(-spread, spread), low, high)
                                    : random.Between(low, high));
  };
  for (NInt i = 0; i < prepared.count; ++i) {
    NeighborFeatures features{};
    for (NInt s = 0; s < slotCount; ++s) {
      // A skipped slot keeps its zeros, present included, and so counts as absent. Slots from
      // slotCount upwards stay absent in the same way when only four neighbours are used.
      if (random.Chance(0.15)) continue;
      features.distance[s] = near(shared.distance[s], 12, 0, 254);
      features.angle[s] = near(shared.angle[s], 10, 0, 255);
      // Unknown counts are inserted on purpose here; the limit of 254 keeps them from arising by
      // chance in the other branch.
      features.ridgeCount[s] =
          random.Chance(0.2) ? int16_t{255} : near(shared.ridgeCount[s], 1, 0, 254);
      features.type[s] = near(shared.type[s], 1, 0, 3);
      // -1 sets all 16 bits of the lane, the form in which SSE2 comparisons express true.
      features.present[s] = -1;
    }
    prepared.features.Data[i] = features;
  }
}

FingerParameters RandomParameters(Random& random) {
  FingerParameters parameters = DefaultParameters(false);
  EngineParameters& p = parameters.params;
  // 128 admits every direction, so drawing it often keeps many cases free of the direction window.
  parameters.maximalRotation =
      static_cast<NByte>(random.Chance(0.3) ? 128 : random.Between(0, 128));
  // The upper bound is the largest difference the vector form accepts. Anything beyond it would
  // turn vectorForm off and fail the assertion in the comparison loop.
  p.maxNeighborDistDiff =
      random.Chance(0.1) ? random.Between(255, kVectorMaxNeighborDistDiff) : random.Between(0, 40);
  p.maxNeighborAngleDiff =
      static_cast<NByte>(random.Chance(0.1) ? random.Between(128, 255) : random.Between(0, 30));
  p.minutiaCurvatureDiffMax = static_cast<NByte>(random.Between(1, 255));
  p.minutiaGDiffMax = static_cast<NByte>(random.Between(1, 255));
  // Now and then the factor may go up to INT32_MAX, so the two forms also have to agree where the
  // typed weights become extreme.
  p.neighborMinutiaTypeK =
      random.Chance(0.1) ? random.Between(0, INT32_MAX) : random.Between(0, 3000);
  p.matchMinutiaeWithSameTypeOnly = random.Chance(0.5);
  p.useFourNeighbors = random.Chance(0.3);
  return parameters;
}

std::vector<NInt> Fill(void (*fill)(const PreparedSubRecord&, const PreparedSubRecord&,
                                    const SimilaritySettings&, NInt*),
                       PreparedRecord& probe, PreparedRecord& gallery,
                       const SimilaritySettings& settings) {
  // One row per gallery minutia and one column per probe minutia, row after row. The vector starts
  // out zeroed, so a pair that the fill function leaves untouched reads as 0. An empty record on
  // either side gives an empty matrix.
  std::vector<NInt> matrix(
      static_cast<std::size_t>(probe.Prepared().count * gallery.Prepared().count));
  fill(probe.Prepared(), gallery.Prepared(), settings, matrix.data());
  return matrix;
}

TEST(Similarity, ScalarAndSse2FormsAgreeBitForBit) {
  Random random(20240531);
  NInt nonZero = 0;
  for (NInt iteration = 0; iteration < 10000; ++iteration) {
    const FingerParameters parameters = RandomParameters(random);
    const SimilaritySettings settings = MakeSimilaritySettings(parameters, true);
    ASSERT_TRUE(settings.vectorForm);
    // From 0 to 30 minutiae, so empty records and row lengths that do not fill whole vectors occur
    // too.
    std::vector<NFMinutia> probeMinutiae(static_cast<std::size_t>(random.Between(0, 30)));
    std::vector<NFMinutia> galleryMinutiae(static_cast<std::size_t>(random.Between(0, 30)));
    for (NFMinutia& m : probeMinutiae) m = RandomMinutia(random);
    for (NFMinutia& m : galleryMinutiae) m = RandomMinutia(random);
    PreparedRecord probe(probeMinutiae, enginetest::kSortedRules);
    PreparedRecord gallery(galleryMinutiae, enginetest::kStoredOrderRules);
    // One neighbourhood serves both records. If each had its own, probe and gallery slots would
    // seldom agree and the matrices would be nearly all zeros.
    NeighborFeatures shared{};
    for (NInt s = 0; s < kSlotLanes; ++s) {
      shared.distance[s] = static_cast<int16_t>(random.Between(0, 254));
      shared.angle[s] = static_cast<int16_t>(random.Between(0, 255));
      shared.ridgeCount[s] = static_cast<int16_t>(random.Between(0, 20));
      shared.type[s] = static_cast<int16_t>(random.Between(0, 3));
    }
    ScatterFeatures(probe.Prepared(), shared, settings.slotCount, random);
    ScatterFeatures(gallery.Prepared(), shared, settings.slotCount, random);

    const std::vector<NInt> scalar = Fill(FillSimilarityScalar, probe, gallery, settings);
    const std::vector<NInt> vector = Fill(FillSimilaritySse2, probe, gallery, settings);
    // Stops at the first mismatch, and the printed iteration can be reached again because the seed
    // is fixed.
    ASSERT_EQ(scalar, vector) << "iteration " << iteration;
    nonZero += static_cast<NInt>(
        std::count_if(scalar.begin(), scalar.end(), [](NInt v) { return v != 0; }));
  }
  // The pairs met many agreeing slots.
  EXPECT_GT(nonZero, 100000);
}

TEST(Similarity, TheVectorFormIsChosenWhereItsLanesHoldEveryValue) {
  FingerParameters parameters = DefaultParameters(false);
  EXPECT_TRUE(MakeSimilaritySettings(parameters, true).vectorForm);
  EXPECT_FALSE(MakeSimilaritySettings(parameters, false).vectorForm);
  parameters.params.maxNeighborDistDiff = kVectorMaxNeighborDistDiff + 1;
  EXPECT_FALSE(MakeSimilaritySettings(parameters, true).vectorForm);
  // Back to the accepted limit first, so that the last check fails for useOld alone.
  parameters.params.maxNeighborDistDiff = kVectorMaxNeighborDistDiff;
  EXPECT_TRUE(MakeSimilaritySettings(parameters, true).vectorForm);
  parameters.params.useOld = NTrue;
  EXPECT_FALSE(MakeSimilaritySettings(parameters, true).vectorForm);
}

// The defaults: k = 1, Dv = 16 x 30 x 40, Av = 12 x 30 x 40, each weight
// rounded half up; four slots count twice.
TEST(Similarity, SlotWeightsOfTheDefaults) {
  FingerParameters parameters = DefaultParameters(false);
  const SlotWeights eight = MakeSimilaritySettings(parameters, true).weights;
  // Distance and angle weights stand as 12 to 16, the inverse of their divisors, so a full
  // distance term of 16 and a full angle term of 12 count alike: 1092 x 16 = 1456 x 12.
  EXPECT_EQ(eight.distance, 1092);
  EXPECT_EQ(eight.angle, 1456);
  EXPECT_EQ(eight.typedDistance, 1201);
  EXPECT_EQ(eight.typedAngle, 1601);
  parameters.params.useFourNeighbors = NTrue;
  const SimilaritySettings four = MakeSimilaritySettings(parameters, true);
  EXPECT_EQ(four.slotCount, 4);
  // 2185 is not twice 1092: the doubling comes before the rounding. An unrounded weight of about
  // 1092.27 gives 1092 alone and 2185 when doubled. The typed angle goes from 1601 to 3203 in the
  // same way.
  EXPECT_EQ(four.weights.distance, 2185);
  EXPECT_EQ(four.weights.typedAngle, 3203);
}

// Every minutia with the same eight agreeing neighbours, so that every
// pair met scores.
NeighborFeatures AgreeingNeighborhood(int16_t neighborType, int16_t ridgeCount) {
  NeighborFeatures features{};
  for (NInt s = 0; s < kSlotLanes; ++s) {
    // Each slot has its own distance and angle. With eight slots the angles run from 0 to 224 and
    // stay within one turn.
    features.distance[s] = static_cast<int16_t>(20 + 10 * s);
    features.angle[s] = static_cast<int16_t>(32 * s);
    features.ridgeCount[s] = ridgeCount;
    features.type[s] = neighborType;
    features.present[s] = -1;
  }
  return features;
}

// Replaces what preparation computed, so it must run after the record is built and before the
// matrix is filled.
void SetAll(PreparedSubRecord& prepared, const NeighborFeatures& features) {
  for (NInt i = 0; i < prepared.count; ++i) prepared.features.Data[i] = features;
}

// Curvature and G default to 255, unknown, so that they exclude no pair unless a case sets them.
NFMinutia MinutiaAt(NInt x, NInt type, NInt direction, NByte curvature = 255, NByte g = 255) {
  return {static_cast<uint16_t>(x), 100, type, static_cast<NByte>(direction), 0, curvature, g};
}

// With MaximalRotation R below 128 only probe minutiae within R of the
// gallery minutia's direction (both ends, modulo 256) are met; with
// MatchMinutiaeWithSameTypeOnly only those of an unknown or the same type.
TEST(Similarity, TheWindowAndTheTypeGroupsChooseThePairsMet) {
  std::vector<NFMinutia> probeMinutiae;
  // Directions 0, 3, ... 255 give 86 columns, and since 3 and 4 share no factor the types run
  // through all four values around the circle.
  for (NInt d = 0; d < 256; d += 3) probeMinutiae.push_back(MinutiaAt(10 + d, d % 4, d));
  const std::vector<NFMinutia> galleryMinutiae = {MinutiaAt(5, 1, 0), MinutiaAt(6, 0, 250),
                                                  MinutiaAt(7, 2, 128), MinutiaAt(8, 3, 3)};
  PreparedRecord probe(probeMinutiae, enginetest::kSortedRules);
  PreparedRecord gallery(galleryMinutiae, enginetest::kStoredOrderRules);
  SetAll(probe.Prepared(), AgreeingNeighborhood(0, 255));
  SetAll(gallery.Prepared(), AgreeingNeighborhood(0, 255));
  // 0 admits equal directions only. 127 and 128 differ in a single pair here, gallery direction
  // 128 against probe direction 0, the only two that lie exactly opposite.
  for (const NInt rotation : {0, 1, 5, 64, 127, 128}) {
    for (const bool sameTypeOnly : {false, true}) {
      SCOPED_TRACE(std::to_string(rotation) + (sameTypeOnly ? " same type" : ""));
      FingerParameters parameters = DefaultParameters(false);
      parameters.maximalRotation = static_cast<NByte>(rotation);
      parameters.params.matchMinutiaeWithSameTypeOnly = sameTypeOnly;
      for (const bool vector : {false, true}) {
        const SimilaritySettings settings = MakeSimilaritySettings(parameters, vector);
        const std::vector<NInt> matrix = Fill(FillSimilarity, probe, gallery, settings);
        for (NInt r = 0; r < gallery.Prepared().count; ++r) {
          for (NInt c = 0; c < probe.Prepared().count; ++c) {
            const NFMinutia& g = gallery.Minutia(r);
            const NFMinutia& p = probe.Minutia(c);
            // The window has to wrap. With a rotation of 5, gallery direction 250 meets probe
            // directions 246, 249, 252 and 255 but not 0, which is 6 away; gallery direction 3
            // meets 255, 0, 3 and 6.
            const bool inWindow = FoldedDirection(p.Angle - g.Angle) <= rotation;
            const bool typeMet = !sameTypeOnly || p.Type == 0 || g.Type == 0 || p.Type == g.Type;
            // Non-zero can stand for "met" because all neighbourhoods agree and curvature and G
            // are unknown: nothing but the window and the types can bring an entry to 0.
            EXPECT_EQ(matrix[static_cast<std::size_t>(r * probe.Prepared().count + c)] != 0,
                      inWindow && typeMet)
                << "row " << r << " column " << c;
          }
        }
      }
    }
  }
}

// One gallery minutia against one probe minutia under the default
// parameters, both forms.
NInt PairScore(const NFMinutia& probeMinutia, const NeighborFeatures& probeFeatures,
               const NFMinutia& galleryMinutia, const NeighborFeatures& galleryFeatures,
               const PreparationRules& rules = enginetest::kSortedRules) {
  // A record of a single minutia has no neighbours of its own, so the features assigned below are
  // all that the score is built from.
  PreparedRecord probe({probeMinutia}, rules);
  PreparedRecord gallery({galleryMinutia}, enginetest::kStoredOrderRules);
  probe.Prepared().features.Data[0] = probeFeatures;
  gallery.Prepared().features.Data[0] = galleryFeatures;
  // The assigned features bypass preparation, which would have cleared the counts under these
  // rules, so they are set to unknown by hand here, in both records.
  if (!rules.keepRidgeCounts) {
    for (int16_t& count : probe.Prepared().features.Data[0].ridgeCount) count = 255;
    for (int16_t& count : gallery.Prepared().features.Data[0].ridgeCount) count = 255;
  }
  const FingerParameters parameters = DefaultParameters(false);
  const NInt scalar =
      Fill(FillSimilarityScalar, probe, gallery, MakeSimilaritySettings(parameters, false))[0];
  const NInt vector =
      Fill(FillSimilaritySse2, probe, gallery, MakeSimilaritySettings(parameters, true))[0];
  // Both forms are checked on every case, after which either result can be returned.
  EXPECT_EQ(scalar, vector);
  return scalar;
}

// About 40 a slot for a perfectly agreeing neighbourhood of eight, typed
// slots NeighborMinutiaTypeK / 1024 times as much; unknown curvatures and
// Gs never exclude a pair, known ones too far apart do; typed slots need
// equal ridge counts, others may differ by one, unknown counts always pass.
TEST(Similarity, MinutiaTermsAndRidgeCounts) {
  // The last digit of the name tells the tale in counts: 10 against 11 is one apart, 10 against 12
  // two apart. Types are 0 for unknown and 2 for a known one.
  const NeighborFeatures untyped = AgreeingNeighborhood(0, 10);
  const NeighborFeatures typed = AgreeingNeighborhood(2, 10);
  const NeighborFeatures typedOffByOne = AgreeingNeighborhood(2, 11);
  const NeighborFeatures offByTwo = AgreeingNeighborhood(0, 12);
  const struct {
    const char* name;
    NFMinutia probe;
    NeighborFeatures probeFeatures;
    NFMinutia gallery;
    NeighborFeatures galleryFeatures;
    PreparationRules rules;
    NInt score;
  } cases[] = {
      // ((1456 x 96 + 1092 x 128) x 1200 + 2^19) >> 20.
      {"perfect, unknown terms", MinutiaAt(1, 1, 7), untyped, MinutiaAt(1, 1, 7), untyped,
       enginetest::kSortedRules, 320},
      // ((1601 x 96 + 1201 x 128) x 1200 + 2^19) >> 20.
      {"perfect, typed", MinutiaAt(1, 1, 7), typed, MinutiaAt(1, 1, 7), typed,
       enginetest::kSortedRules, 352},
      {"typed slots of another group", MinutiaAt(1, 2, 7), typed, MinutiaAt(1, 1, 7), typed,
       enginetest::kSortedRules, 320},
      {"unknown probe curvature", MinutiaAt(1, 1, 7, 255), untyped, MinutiaAt(1, 1, 7, 90), untyped,
       enginetest::kSortedRules, 320},
      {"unknown gallery G", MinutiaAt(1, 1, 7, 255, 3), untyped, MinutiaAt(1, 1, 7, 255, 255),
       untyped, enginetest::kSortedRules, 320},
      // Tc = 30 - 10: two thirds.
      {"curvatures 10 apart", MinutiaAt(1, 1, 7, 50), untyped, MinutiaAt(1, 1, 7, 60), untyped,
       enginetest::kSortedRules, 213},
      {"curvatures 30 apart", MinutiaAt(1, 1, 7, 50), untyped, MinutiaAt(1, 1, 7, 80), untyped,
       enginetest::kSortedRules, 0},
      {"Gs 40 apart", MinutiaAt(1, 1, 7, 255, 0), untyped, MinutiaAt(1, 1, 7, 255, 40), untyped,
       enginetest::kSortedRules, 0},
      {"typed ridge counts off by one", MinutiaAt(1, 1, 7), typedOffByOne, MinutiaAt(1, 1, 7),
       typed, enginetest::kSortedRules, 0},
      {"untyped ridge counts off by one", MinutiaAt(1, 1, 7), AgreeingNeighborhood(0, 11),
       MinutiaAt(1, 1, 7), untyped, enginetest::kSortedRules, 320},
      {"ridge counts off by two", MinutiaAt(1, 1, 7), offByTwo, MinutiaAt(1, 1, 7), untyped,
       enginetest::kSortedRules, 0},
      {"ridge counts off by two, not used",
       MinutiaAt(1, 1, 7),
       offByTwo,
       MinutiaAt(1, 1, 7),
       untyped,
       {8, false, true, true, 0},
       320},
      {"typed counts off by one, not used",
       MinutiaAt(1, 1, 7),
       typedOffByOne,
       MinutiaAt(1, 1, 7),
       typed,
       {8, false, true, true, 0},
       352},
  };
  // In the formulas 96 is 8 slots x 12 and 128 is 8 x 16, the full terms for no difference, and
  // 1200 is 30 x 40, the full curvature and G terms. Curvatures 10 apart leave 20 x 40 = 800,
  // hence 213. At 30 apart, or Gs at 40, the term reaches 0 and so does the score. Typed slots
  // earn 352 only when the minutiae's own types agree; with types 2 and 1 they fall back to 320.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PairScore(c.probe, c.probeFeatures, c.gallery, c.galleryFeatures, c.rules), c.score);
  }
}

// Preparing with UseNeighborRidgeCounts off forgets every ridge count.
TEST(Similarity, RidgeCountsNotUsedAreForgotten) {
  std::vector<NFMinutia> minutiae;
  for (NInt i = 0; i < 12; ++i) minutiae.push_back(MinutiaAt(100 + 15 * i, 1, 20 * i));
  // The features of this record are left as preparation made them, since preparation itself is
  // being checked.
  PreparedRecord record(minutiae, {8, false, true, true, 0});
  NInt present = 0;
  for (NInt i = 0; i < record.Prepared().count; ++i) {
    const NeighborFeatures& features = record.Prepared().features.Data[i];
    for (NInt s = 0; s < kSlotLanes; ++s) {
      if (features.present[s] == 0) continue;
      ++present;
      EXPECT_EQ(features.ridgeCount[s], 255);
    }
  }
  // Requires more than one present slot per minutia on average; without it the loop could pass by
  // skipping every slot.
  EXPECT_GT(present, 12);
}

// The older pipeline's slot weights: ((11 + 641) / 24) x 12 + ((15 + 641) /
// 32) x 16 = 27 x 12 + 20 x 16 = 644, shifted to 40; known equal ridge
// counts add a tenth, typed slots another.
TEST(Similarity, OlderSlotWeights) {
  const struct {
    const char* name;
    NInt probeType;
    NeighborFeatures probeFeatures;
    NeighborFeatures galleryFeatures;
    NInt score;
  } cases[] = {
      {"unknown counts and types", 1, AgreeingNeighborhood(0, 255), AgreeingNeighborhood(0, 255),
       8 * 40},
      {"equal counts", 1, AgreeingNeighborhood(0, 10), AgreeingNeighborhood(0, 10), 8 * 44},
      {"equal counts and types", 1, AgreeingNeighborhood(1, 10), AgreeingNeighborhood(1, 10),
       8 * 48},
      {"types without counts", 1, AgreeingNeighborhood(1, 255), AgreeingNeighborhood(1, 255),
       8 * 44},
      {"counts 2 apart, a type unknown", 0, AgreeingNeighborhood(1, 12),
       AgreeingNeighborhood(1, 10), 0},
      {"counts 2 apart, all types differ", 2, AgreeingNeighborhood(2, 12),
       AgreeingNeighborhood(1, 10), 8 * 44},
  };
  // Divisions are whole, 652 / 24 = 27 and 656 / 32 = 20, and 644 >> 4 = 40. The last two cases
  // have the same counts, 12 against 10, yet one scores 0 and the other 8 x 44: a difference of 2
  // excludes or not depending on the types.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PreparedRecord probe({MinutiaAt(1, c.probeType, 9)}, enginetest::kStoredOrderRules);
    PreparedRecord gallery({MinutiaAt(1, 1, 9)}, enginetest::kStoredOrderRules);
    probe.Prepared().features.Data[0] = c.probeFeatures;
    gallery.Prepared().features.Data[0] = c.galleryFeatures;
    // The older fill function is called directly, so useOld does not need to be set.
    const SimilaritySettings settings = MakeSimilaritySettings(DefaultParameters(false), false);
    EXPECT_EQ(Fill(FillOlderSimilarity, probe, gallery, settings)[0], c.score);
  }
}

}  // namespace
