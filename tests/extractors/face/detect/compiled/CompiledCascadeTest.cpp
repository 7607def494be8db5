#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "extractors/face/FaceTestSupport.h"
#include "extractors/face/StageTieCascade.h"
#include "face/detect/compiled/CompiledEvaluator.h"
#include "face/models/TurnedCascadeBase.h"
#include "face/models/UprightCascadeBase.h"
#include "facetest/CompiledCascadeSupport.h"
#include "support/ErrorTestSupport.h"

namespace {

using facetest::ClassifierPtr;
using facetest::DetectionList;
using facetest::FieldsOf;
using facetest::IntegralPtr;

// Random bases compiled into evaluators here, under every symmetry: nine
// stages, so that five run unrolled and four from the tables with kind groups
// of odd and even sizes, and three stages, all unrolled.
constexpr std::array<NUInt, 9> kLongStages = {1, 3, 2, 5, 4, 7, 6, 9, 3};
constexpr std::array<NUInt, 3> kShortStages = {2, 5, 1};
constexpr auto kLongBase =
    cascadegen::MakeRandomBase<9, 40>(kLongStages, facetest::TestBaseOptions(251, 8));
constexpr auto kShortBase =
    cascadegen::MakeRandomBase<3, 8>(kShortStages, facetest::TestBaseOptions(252, 2));

template <const auto& Base, std::size_t N>
constexpr auto kDerived = nle::CompileCascade(Base, nle::kWindowSymmetries[N]);

template <const auto& Cascade>
NleCascadeModel CompiledEntry(NShort angle) {
  return nle::ModelEntry(angle, Cascade, nle::EvaluateCompiledCascade<Cascade>);
}

template <const auto& Base, std::size_t... N>
std::vector<NleCascadeModel> DerivedEntries(std::index_sequence<N...>) {
  return {CompiledEntry<kDerived<Base, N>>(static_cast<NShort>(30 * N))...};
}

// An image with its integral image, and two classifiers of one entry bound
// to it: one with the entry's evaluator, one with the generic one.
struct Scene {
  IntegralPtr integral;
  ClassifierPtr compiled = facetest::MakeClassifier(640, 480);
  ClassifierPtr generic = facetest::MakeClassifier(640, 480);
};

std::unique_ptr<Scene> MakeScene(const NleCascadeModel& entry, std::mt19937& rng, int maxSide) {
  const auto uniform = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  const auto real = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(rng);
  };
  auto scene = std::make_unique<Scene>();
  const NUInt width = uniform(12, maxSide), height = uniform(12, maxSide);
  const NUInt bx = uniform(0, 10), by = uniform(0, 10);
  std::vector<uint8_t> pixels = facetest::RandomPattern(rng, std::max(width, height));
  pixels.resize(std::size_t{width} * height);
  const auto image = facetest::MakeGrayImage(width, height, pixels);
  NleIntegralEntry* integral = nullptr;
  EXPECT_EQ(NleComputeIntegralImage(image.get(), bx, by, &integral), N_OK);
  scene->integral.reset(integral);

  NleCascadeModel genericEntry = entry;
  genericEntry.Evaluate = nullptr;
  EXPECT_EQ(facetest::BindEntry(scene->compiled.get(), entry), N_OK);
  EXPECT_EQ(facetest::BindEntry(scene->generic.get(), genericEntry), N_OK);
  const float minScale = static_cast<float>(real(0.5, 2.0));
  const float step = static_cast<float>(real(1.1, 1.6));
  const float maxScale = minScale * static_cast<float>(std::pow(step, uniform(0, 3)));
  for (NleCascadeClassifier* classifier : {scene->compiled.get(), scene->generic.get()}) {
    EXPECT_EQ(
        NleCascadeClassifierSetIntegral(classifier, integral, width + 2 * bx + 1,
                                        height + 2 * by + 1, bx, by, minScale, step, maxScale),
        N_OK);
  }
  return scene;
}

struct Coverage {
  int scans = 0;
  int detections = 0;
  // Single windows that some stage rejected.
  int rejectedWindows = 0;
  // Single windows that passed more than the unrolled stages.
  int deepWindows = 0;
  // Whole scales of more windows than a scan hands to an evaluator at once.
  int chunkedScans = 0;
};

// What both classifiers of a scene give for one scan.
struct ScanResults {
  std::vector<NleDetection> detected;
  NleDetection best;
};

ScanResults Scan(NleCascadeClassifier& classifier, NInt k, const NleRegion* region,
                 const NleDetection& start) {
  ScanResults results{{}, start};
  DetectionList detected;
  EXPECT_EQ(classifier.Evaluate(&classifier, k, region, &detected.list, &results.best), N_OK);
  results.detected = detected.Items();
  return results;
}

// Scans with both evaluators and expects the same detections and best
// record; returns them.
ScanResults ScanBoth(NleCascadeClassifier& compiled, NleCascadeClassifier& generic, NInt k,
                     const NleRegion* region, const NleDetection& start) {
  const ScanResults expected = Scan(generic, k, region, start);
  const ScanResults results = Scan(compiled, k, region, start);
  EXPECT_EQ(FieldsOf(results.detected), FieldsOf(expected.detected));
  EXPECT_EQ(FieldsOf(results.best), FieldsOf(expected.best));
  return results;
}

// The largest total a window can reach without passing the sixth stage.
NUInt UnrolledStagesMaximum(const NleCascadeModel& entry) {
  NUInt sum = 0;
  for (NUInt s = 0; s < std::min<NUInt>(entry.StageCount, nle::kUnrolledStageCount); ++s) {
    sum += entry.TotalErrors[s];
  }
  return sum;
}

// Every scale of random scenes: the entry's evaluator gives the generic
// evaluator's detections and best record over the whole scale or a random
// region, and over single windows, whose best record holds their total.
void ExpectGenericResults(const NleCascadeModel& entry, std::mt19937& rng, int scenes, int maxSide,
                          Coverage& coverage) {
  const auto uniform = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  const NUInt unrolledMaximum = UnrolledStagesMaximum(entry);
  for (int round = 0; round < scenes; ++round) {
    const std::unique_ptr<Scene> scene = MakeScene(entry, rng, maxSide);
    NleCascadeClassifier& compiled = *scene->compiled;
    NleCascadeClassifier& generic = *scene->generic;
    ASSERT_EQ(compiled.Evaluate, entry.Evaluate);
    ASSERT_EQ(generic.Evaluate, &NleCascadeClassifierEvaluate);
    for (NInt k = 0; k < compiled.ScaleCount; ++k) {
      const NleScaleInfo& scale = compiled.Scales[k];
      SCOPED_TRACE(testing::Message()
                   << "angle " << entry.Angle << ", round " << round << ", scale " << k);
      const NleRegion region{
          uniform(-4, compiled.IntegralStride), uniform(-4, compiled.IntegralRows),
          uniform(-3, compiled.IntegralStride), uniform(-3, compiled.IntegralRows)};
      const NleRegion* maybeRegion = uniform(0, 2) == 0 ? &region : nullptr;
      const NleDetection start{-1, -2, -3, -4, 11, -12, 99, static_cast<NUInt>(uniform(0, 3000))};
      const ScanResults results = ScanBoth(compiled, generic, k, maybeRegion, start);
      ++coverage.scans;
      const NLong columns = (NLong{scale.XEnd} - scale.XMin + scale.Step - 1) / scale.Step;
      const NLong rows = (NLong{scale.YEnd} - scale.YMin + scale.Step - 1) / scale.Step;
      coverage.chunkedScans += maybeRegion == nullptr && columns * rows > nle::kScanChunk;
      coverage.detections += static_cast<int>(results.detected.size());
      for (int probe = 0; probe < 8 && scale.XEnd > scale.XMin && scale.YEnd > scale.YMin;
           ++probe) {
        const NleRegion window{uniform(scale.XMin, scale.XEnd - 1),
                               uniform(scale.YMin, scale.YEnd - 1), 1, 1};
        const ScanResults single = ScanBoth(compiled, generic, k, &window, NleDetection{});
        coverage.rejectedWindows += single.detected.empty();
        coverage.deepWindows += single.best.Score > unrolledMaximum;
      }
      if (testing::Test::HasFailure()) return;
    }
  }
}

TEST(CompiledCascades, RandomBasesUnderEverySymmetryEqualTheGenericEvaluator) {
  std::mt19937 rng(4111);
  for (const auto& entries : {DerivedEntries<kLongBase>(std::make_index_sequence<8>{}),
                              DerivedEntries<kShortBase>(std::make_index_sequence<8>{})}) {
    Coverage coverage;
    for (const NleCascadeModel& entry : entries) ExpectGenericResults(entry, rng, 16, 64, coverage);
    // The comparisons covered windows that passed every stage, the tables'
    // included, and windows that did not.
    EXPECT_GT(coverage.scans, 120);
    EXPECT_GT(coverage.detections, 300);
    EXPECT_GT(coverage.rejectedWindows, 300);
    EXPECT_GT(coverage.chunkedScans, 10);
  }
}

TEST(CompiledCascades, TableEntriesEqualTheGenericEvaluator) {
  std::mt19937 rng(4112);
  Coverage coverage;
  for (const NleCascadeModel& entry : kNleCascadeModels) {
    ExpectGenericResults(entry, rng, 8, 48, coverage);
  }
  // Single windows went past the unrolled stages.
  EXPECT_GT(coverage.scans, 30);
  EXPECT_GT(coverage.deepWindows, 10);
}

// The compiled evaluators divide by multiplying with the area's reciprocal:
// the quotient must be the truncated integer one for sums of either sign,
// exact multiples of the area (where a reciprocal rounded down would drop a
// unit), their neighbours, and the ends of the 32-bit ranges.
TEST(CompiledCascades, ReciprocalQuotientsAreTheTruncatedIntegerQuotients) {
  constexpr NInt kLargest = INT32_MAX;
  const NInt areas[] = {1, 2, 3, 7, 49, 576, 1000, 36864, 147456, 65535, 1 << 20, 46337,
                        999983, 1 << 30, kLargest - 1, kLargest};
  for (const NInt area : areas) {
    const double reciprocal = 1.0 / area;
    std::vector<NLong> sums = {0, 1, -1, kLargest, INT32_MIN, INT32_MIN + 1, kLargest - 1};
    for (const NLong multiple : {NLong{1}, NLong{2}, NLong{3}, NLong{255}, NLong{kLargest / area}}) {
      for (const NLong offset : {NLong{-1}, NLong{0}, NLong{1}}) {
        sums.push_back(multiple * area + offset);
        sums.push_back(-multiple * area + offset);
      }
    }
    for (const NLong sum : sums) {
      if (sum < INT32_MIN || sum > kLargest) continue;
      const auto value = static_cast<NInt>(sum);
      EXPECT_EQ(nle::QuotientByReciprocal(value, reciprocal), value / area)
          << value << " / " << area;
    }
  }
}

TEST(CompiledCascades, RefuseClassifiersThatDoNotHoldTheirModel) {
  const NleCascadeModel& upright = kNleCascadeModels[0];
  const ClassifierPtr classifier = facetest::MakeClassifier(64, 48);
  ASSERT_EQ(facetest::BindEntry(classifier.get(), kNleCascadeModels[1]), N_OK);
  ASSERT_EQ(NleCascadeClassifierSetScaleRange(classifier.get(), 1.0f, 1.25f, 2.0f), N_OK);
  DetectionList detected;
  EXPECT_EQ(upright.Evaluate(classifier.get(), 0, nullptr, &detected.list, nullptr),
            N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION, u"pClassifier does not hold the evaluator's model", u"");
  EXPECT_EQ(upright.Evaluate(nullptr, 0, nullptr, &detected.list, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pClassifier is NULL", u"pClassifier");

  // Its own model, but no integral image attached yet.
  const ClassifierPtr own = facetest::MakeClassifier(64, 48);
  ASSERT_EQ(facetest::BindEntry(own.get(), upright), N_OK);
  ASSERT_EQ(NleCascadeClassifierSetScaleRange(own.get(), 1.0f, 1.25f, 2.0f), N_OK);
  EXPECT_EQ(upright.Evaluate(own.get(), 0, nullptr, &detected.list, nullptr), N_E_FAILED);
  EXPECT_EQ(detected.list.Count, 0);
}

// A base that opens like the trained upright one: three stacked bands of
// 14 x 3 pixels at (5, 7), outer bands against the middle one, with the
// interval 0 .. 1 and the leaf 5195338 outside, and the stage threshold 5.
constexpr NleCalcFeature kBands{0, 30, 5, 7, {14, 3, 3, 3, 0, 0}, {}};
constexpr std::array<cascadegen::WeakClassifier, 2> kBandsLeading = {{
    {kBands, {30, 8, 0, 1, 0, 5195338}},
    {kBands, {30, 8, -92, 90, 4122005, 0}},
}};
constexpr auto kBandsBase = [] {
  auto base = cascadegen::MakeRandomBase<6, 18>({1, 2, 4, 3, 5, 3},
                                                facetest::TestBaseOptions(253, 3), kBandsLeading);
  base.thresholds[0] = 5;
  return base;
}();
constexpr auto kBandsCascade = nle::CompileCascade(kBandsBase, nle::kIdentity);

// On a base made to open like the upright one and on the stored upright
// cascade itself, each through its compiled and the generic evaluator.
TEST(CompiledCascades, RejectAtTheFirstStageWindowsWhoseBandContrastLiesIn0To1) {
  std::vector<NleCascadeModel> entries = {CompiledEntry<kBandsCascade>(0), kNleCascadeModels[0]};
  for (std::size_t e = 0, count = entries.size(); e < count; ++e) {
    entries.push_back(entries[e]);
    entries.back().Evaluate = nullptr;
  }
  // The outer bands contrast minus the middle band's grey level.
  for (const int contrast : {-40, -2, -1, 0, 1, 2, 40}) {
    std::vector<uint8_t> pixels(24 * 24, 100);
    for (const int y : {7, 8, 9, 13, 14, 15}) {
      std::fill_n(&pixels[y * 24 + 5], 14, static_cast<uint8_t>(100 + contrast));
    }
    const auto image = facetest::MakeGrayImage(24, 24, pixels);
    NleIntegralEntry* integral = nullptr;
    ASSERT_EQ(NleComputeIntegralImage(image.get(), 2, 2, &integral), N_OK);
    const IntegralPtr owner(integral);
    // The window of the whole image: integral column and row 2.
    const NleRegion window{2, 2, 1, 1};
    for (const NleCascadeModel& entry : entries) {
      const ClassifierPtr classifier = facetest::MakeClassifier(24, 24);
      ASSERT_EQ(facetest::BindEntry(classifier.get(), entry), N_OK);
      ASSERT_EQ(NleCascadeClassifierSetIntegral(classifier.get(), integral, 29, 29, 2, 2, 1.0f,
                                                2.0f, 1.0f),
                N_OK);
      NleDetection best{};
      DetectionList detected;
      ASSERT_EQ(classifier->Evaluate(classifier.get(), 0, &window, &detected.list, &best), N_OK);
      if (contrast == 0 || contrast == 1) {
        EXPECT_EQ(best.Score, 0u) << contrast;
        EXPECT_EQ(detected.list.Count, 0) << contrast;
      } else {
        EXPECT_GE(best.Score, 5195338u) << contrast;
      }
    }
  }
}

// A stage sum equal to the stage threshold rejects the window and a unit
// above it passes, in the stages the evaluator unrolls and in those it runs
// from its tables.
TEST(CompiledCascades, RejectAWindowWhoseStageSumEqualsTheThreshold) {
  static_assert(facetest::kTieStageCount > nle::kUnrolledStageCount);
  facetest::ExpectStageTiesRejected(CompiledEntry<facetest::kStageTieCascade>(0));
}

// The table's entries in the order in which the extractor creates its
// classifiers, each of the shape of its base.
TEST(CascadeModelTable, HoldsTwelveCascadesInCreationOrder) {
  const NShort angles[] = {0, 30, -30, 60, -60, 90, -90, 120, -120, 150, -150, 180};
  const NleCascadeEvaluate evaluators[] = {
      NleEvaluateCascade0,    NleEvaluateCascadeP30,  NleEvaluateCascadeM30,
      NleEvaluateCascadeP60,  NleEvaluateCascadeM60,  NleEvaluateCascadeP90,
      NleEvaluateCascadeM90,  NleEvaluateCascadeP120, NleEvaluateCascadeM120,
      NleEvaluateCascadeP150, NleEvaluateCascadeM150, NleEvaluateCascade180};
  const std::vector<NUInt> uprightStages = {1,  2,  4,  13,  24,  31,  23,  34,  45,  48,
                                            52, 72, 94, 107, 127, 176, 198, 245, 314, 451};
  const std::vector<NUInt> turnedStages = {1,  4,  13, 25,  28,  24,  35,  34,  44, 51,
                                           71, 86, 99, 120, 166, 196, 241, 276, 460};
  for (int i = 0; i < kNleCascadeModelCount; ++i) {
    SCOPED_TRACE(testing::Message() << "entry " << i);
    const NleCascadeModel& entry = kNleCascadeModels[i];
    EXPECT_EQ(entry.Angle, angles[i]);
    EXPECT_EQ(entry.Evaluate, evaluators[i]);
    EXPECT_EQ(entry.WindowWidth, 24u);
    EXPECT_EQ(entry.WindowHeight, 24u);
    const bool upright = entry.Angle % 90 == 0;
    const std::vector<NUInt> stages(entry.FeatureCounts, entry.FeatureCounts + entry.StageCount);
    EXPECT_EQ(stages, upright ? uprightStages : turnedStages);
    EXPECT_EQ(entry.FeatureCount, upright ? 2061u : 1974u);
    for (NUInt s = 0; s < entry.StageCount; ++s) {
      NInt sum = 0;
      for (const NInt count : entry.KindCounts[s]) sum += count;
      EXPECT_EQ(static_cast<NUInt>(sum), entry.FeatureCounts[s]) << "stage " << s;
    }
    // The classifier takes the model: it passes the model checks and has a
    // ScoreDivisor of at least 1.
    const ClassifierPtr classifier = facetest::MakeClassifier(640, 480);
    EXPECT_EQ(facetest::BindEntry(classifier.get(), entry), N_OK);
  }
}

template <std::size_t StageCount, std::size_t FeatureCount>
void ExpectEntryIs(const NleCascadeModel& entry,
                   const nle::CompiledCascade<StageCount, FeatureCount>& derived) {
  const auto& arrays = derived.arrays;
  ASSERT_EQ(entry.StageCount, StageCount);
  ASSERT_EQ(entry.FeatureCount, FeatureCount);
  const auto sameBytes = [](const auto* stored, const auto& expected) {
    return std::memcmp(stored, expected.data(), sizeof(expected)) == 0;
  };
  EXPECT_TRUE(sameBytes(entry.FeatureCounts, arrays.featureCounts));
  EXPECT_TRUE(sameBytes(entry.Thresholds, arrays.thresholds));
  EXPECT_TRUE(sameBytes(entry.TotalErrors, arrays.totalErrors));
  EXPECT_TRUE(sameBytes(entry.CalcFeatures, arrays.calcFeatures));
  EXPECT_TRUE(sameBytes(entry.HiddenFeatures, arrays.hiddenFeatures));
  EXPECT_TRUE(sameBytes(entry.KindCounts, derived.kindCounts));
}

// The compiled table is the derivation of the stored bases, run again here at
// run time: it follows whatever bases are stored, and nothing else.
TEST(CascadeModelTable, IsTheDerivationOfTheStoredBases) {
  // Copies on the heap, so that the derivation runs now.
  const auto upright =
      std::make_unique<decltype(nle::kUprightCascadeBase)>(nle::kUprightCascadeBase);
  const auto turned = std::make_unique<decltype(nle::kTurnedCascadeBase)>(nle::kTurnedCascadeBase);
  const struct {
    bool upright;
    nle::WindowSymmetry symmetry;
  } derivations[] = {
      {true, nle::kIdentity},
      {false, nle::kIdentity},
      {false, nle::kMirrorLeftRight},
      {false, nle::kMirrorAntiDiagonal},
      {false, nle::kQuarterTurnAnticlockwise},
      {true, nle::kQuarterTurnClockwise},
      {true, nle::kQuarterTurnAnticlockwise},
      {false, nle::kQuarterTurnClockwise},
      {false, nle::kMirrorMainDiagonal},
      {false, nle::kMirrorTopBottom},
      {false, nle::kHalfTurn},
      {true, nle::kHalfTurn},
  };
  for (int i = 0; i < kNleCascadeModelCount; ++i) {
    SCOPED_TRACE(testing::Message() << "entry " << i);
    const auto& [fromUpright, symmetry] = derivations[i];
    if (fromUpright) {
      ExpectEntryIs(kNleCascadeModels[i], *std::make_unique<nle::CompiledCascade<20, 2061>>(
                                              nle::CompileCascade(*upright, symmetry)));
    } else {
      ExpectEntryIs(kNleCascadeModels[i], *std::make_unique<nle::CompiledCascade<19, 1974>>(
                                              nle::CompileCascade(*turned, symmetry)));
    }
  }
}

}  // namespace
