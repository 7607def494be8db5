// Writes the stand-in bases of the face detector's cascades, used until
// trained bases replace them: random cascades of the trained bases' shape
// (stage sizes, reused features, one zero leaf per weak classifier,
// thresholds rising from 17% to 48% of each stage's largest sum, the score
// divisors 7280 and 7049) whose upright base opens with the trained one's
// first weak classifiers. They let the detector be built, tested and timed;
// they detect nothing in particular.
//
// Usage: placeholder_cascade_bases <folder>
// Writes UprightCascadeBase.h, TurnedCascadeBase.h and CascadeBases.manifest
// into the folder. The committed copies live in
// extractors/face/cascades/bases/, and a test checks that this tool still
// writes them byte for byte.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "CascadeBaseSource.h"
#include "CascadeCompiler.h"
#include "RandomCascadeBase.h"

namespace {

constexpr int kToolVersion = 1;

constexpr std::array<NUInt, 20> kUprightStageSizes = {
    1, 2, 4, 13, 24, 31, 23, 34, 45, 48, 52, 72, 94, 107, 127, 176, 198, 245, 314, 451};
constexpr std::array<NUInt, 19> kTurnedStageSizes = {1,  4,  13, 25,  28,  24,  35,  34,  44, 51,
                                                     71, 86, 99, 120, 166, 196, 241, 276, 460};
constexpr std::size_t kUprightFeatures = 2061;
constexpr std::size_t kTurnedFeatures = 1974;
using UprightBase = nle::CascadeArrays<kUprightStageSizes.size(), kUprightFeatures>;
using TurnedBase = nle::CascadeArrays<kTurnedStageSizes.size(), kTurnedFeatures>;

// A window scores 102400 (100%) when it reaches every stage's largest sum
// divided by the score divisor.
constexpr NULong kFullScore = 102400;

// The upright base opens with three stacked bands of 14 x 3 pixels at (5, 7),
// outer bands against the middle one: stage 0 passes every window whose band
// contrast lies outside 0 .. 1, and stage 1 takes the feature again.
constexpr NleCalcFeature kBands{0, 30, 5, 7, {14, 3, 3, 3, 0, 0}, {0, 0, 0}};
constexpr std::array<cascadegen::WeakClassifier, 2> kUprightLeading = {{
    {kBands, {30, 8, 0, 1, 0, 5195338}},
    {kBands, {30, 8, -92, 90, 4122005, 0}},
}};
constexpr NUInt kUprightFirstThreshold = 5;

struct BaseSettings {
  const char* name;
  const char* fileName;
  cascadegen::RandomBaseOptions options;
  NUInt scoreDivisor;
  std::size_t distinctFeatures;
};

cascadegen::RandomBaseOptions OptionsFor(std::uint64_t seed, std::size_t repeats) {
  cascadegen::RandomBaseOptions options;
  options.seed = seed;
  options.maxSize = 8;
  options.repeats = repeats;
  options.maxLeaf = 1000000;
  options.leavesOnRareSide = true;
  options.firstShare = 0.17;
  options.lastShare = 0.48;
  return options;
}

// The upright base's two leading weak classifiers share one feature.
const BaseSettings kUpright{"kUprightCascadeBase", "UprightCascadeBase.h",
                            OptionsFor(2501, kUprightFeatures - 1677 - 1), 7280, 1677};
const BaseSettings kTurned{"kTurnedCascadeBase", "TurnedCascadeBase.h",
                           OptionsFor(2502, kTurnedFeatures - 1601), 7049, 1601};

// Scales the non-zero leaves after the leading ones so that the largest sums
// of all stages add up to the middle of the range that gives the divisor.
template <std::size_t StageCount, std::size_t FeatureCount>
void ScaleLeaves(nle::CascadeArrays<StageCount, FeatureCount>& base, std::size_t leadingCount,
                 const BaseSettings& settings) {
  const NULong target = settings.scoreDivisor * kFullScore + kFullScore / 2 - 50;
  NULong fixed = 0;
  NULong scalable = 0;
  for (std::size_t i = 0; i < FeatureCount; ++i) {
    const NleHiddenFeature& hidden = base.hiddenFeatures[i];
    (i < leadingCount ? fixed : scalable) += std::max(hidden.InsideValue, hidden.OutsideValue);
  }
  const double factor = static_cast<double>(target - fixed) / static_cast<double>(scalable);
  for (std::size_t i = leadingCount; i < FeatureCount; ++i) {
    NleHiddenFeature& hidden = base.hiddenFeatures[i];
    for (NUInt* leaf : {&hidden.InsideValue, &hidden.OutsideValue}) {
      *leaf = static_cast<NUInt>(std::llround(*leaf * factor));
    }
  }
  cascadegen::SetStageSums(base, settings.options);
}

template <std::size_t StageCount, std::size_t FeatureCount>
NUInt ScoreDivisorOf(const nle::CascadeArrays<StageCount, FeatureCount>& base) {
  NUInt sum = 0;
  for (const NUInt largest : base.totalErrors) sum += largest;
  return static_cast<NUInt>((sum + 50) / kFullScore);
}

template <std::size_t StageCount, std::size_t FeatureCount>
std::size_t DistinctFeaturesOf(const nle::CascadeArrays<StageCount, FeatureCount>& base) {
  std::set<NUInt> ids;
  for (const NleCalcFeature& feature : base.calcFeatures) ids.insert(feature.Id);
  return ids.size();
}

std::string Description(const BaseSettings& settings, const char* what) {
  std::ostringstream text;
  text << "The " << what << " cascade base: a random stand-in until a trained base replaces it.\n"
       << "Written by tools/cascades/placeholder_cascade_bases (version " << kToolVersion
       << ", seed " << settings.options.seed << "); do not edit.\n"
       << "See CascadeBases.manifest.";
  return text.str();
}

// Checks what the base must be and writes it; false when it is not.
template <std::size_t StageCount, std::size_t FeatureCount>
bool WriteBase(const std::filesystem::path& folder, const BaseSettings& settings,
               const nle::CascadeArrays<StageCount, FeatureCount>& base, const char* what) {
  if (!nle::IsDerivableBase(base) || ScoreDivisorOf(base) != settings.scoreDivisor ||
      DistinctFeaturesOf(base) != settings.distinctFeatures) {
    std::fprintf(stderr, "the %s base does not come out as it must\n", what);
    return false;
  }
  std::ofstream out(folder / settings.fileName, std::ios::binary);
  cascadegen::WriteCascadeBase(
      out, cascadegen::SourceOf(settings.name, Description(settings, what), base));
  return static_cast<bool>(out);
}

void WriteSettings(std::ostream& out, const BaseSettings& settings, std::size_t stages,
                   std::size_t features) {
  const cascadegen::RandomBaseOptions& options = settings.options;
  out << settings.fileName << ": " << settings.name << "\n"
      << "  stages " << stages << ", weak classifiers " << features << ", distinct features "
      << settings.distinctFeatures << ", ScoreDivisor " << settings.scoreDivisor << "\n"
      << "  seed " << options.seed << ", sizes and gaps 0.." << options.maxSize
      << ", leaves on the rare side, scaled to the divisor, thresholds " << options.firstShare * 100
      << "%.." << options.lastShare * 100 << "% of each stage's largest sum\n";
}

void WriteManifest(std::ostream& out) {
  out << "Cascade bases of the face detector\n"
      << "Tool: tools/cascades/placeholder_cascade_bases, version " << kToolVersion << "\n"
      << "Data sets: none. These are random stand-ins of the trained bases' shape, not\n"
      << "trained cascades; there are no validation figures.\n\n";
  WriteSettings(out, kUpright, kUprightStageSizes.size(), kUprightFeatures);
  out << "  opens with the bands feature (type 30 at (5, 7), sizes 14, 3, 3, 3) in stage 0\n"
      << "  (Low 0, Width 1, leaves 0 and 5195338, threshold " << kUprightFirstThreshold
      << ") and again first in stage 1 (Low -92, Width 90, leaves 4122005 and 0)\n";
  WriteSettings(out, kTurned, kTurnedStageSizes.size(), kTurnedFeatures);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];

  auto upright = std::make_unique<UprightBase>(
      cascadegen::MakeRandomBase<kUprightStageSizes.size(), kUprightFeatures>(
          kUprightStageSizes, kUpright.options, kUprightLeading));
  ScaleLeaves(*upright, kUprightLeading.size(), kUpright);
  upright->thresholds[0] = kUprightFirstThreshold;

  auto turned = std::make_unique<TurnedBase>(
      cascadegen::MakeRandomBase<kTurnedStageSizes.size(), kTurnedFeatures>(kTurnedStageSizes,
                                                                            kTurned.options));
  ScaleLeaves(*turned, 0, kTurned);

  std::ofstream manifest(folder / "CascadeBases.manifest", std::ios::binary);
  WriteManifest(manifest);
  const bool written = WriteBase(folder, kUpright, *upright, "upright") &&
                       WriteBase(folder, kTurned, *turned, "turned") && manifest;
  return written ? 0 : 1;
}
