// train_cascade: trains one base of the face detector (upright, or turned 30
// degrees clockwise) and writes it as source with its manifest.
//
// Full training is resumable: rerun the same command after an interruption
// and it continues from the checkpoint in its work folder. For example:
//
//   tools/trainers/cascade-trainer/prepare-data.sh /tmp/cascade-data
//   train_cascade --base upright --landmarks ../shared/data/faces/mtfl/landmarks.txt
//       --negatives /tmp/cascade-data/negatives --non-faces /tmp/cascade-data/non-faces
//       --work /tmp/cascade-run/upright --seed 2701 --threads 4
//
// README.md gives the commands that trained the stored bases. The written
// UprightCascadeBase.h / TurnedCascadeBase.h and their manifests go to the
// work folder, to be copied to the detector's bases folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "cascade-trainer/CascadeTrainer.h"
#include "cascade-trainer/FaceCrops.h"
#include "cascade-trainer/NegativeMining.h"
#include "cascade-trainer/NonFaceWindows.h"
#include "cascadewriter/CascadeBaseSource.h"
#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/Paths.h"

namespace {

using namespace cascadetrain;

constexpr int kTrainerVersion = 5;

struct Base {
  std::string name;
  std::string objectName;
  std::vector<NUInt> stageSizes;
  NUInt scoreDivisor;
  double rollDegrees;
  std::vector<PinnedWeak> pinned;
};

// The bands feature that opens the upright base: three stacked 14 x 3 bands
// at (5, 7), the outer two against the middle one.
NleCalcFeature BandsFeature() {
  NleCalcFeature calc{};
  calc.Type = 30;
  calc.X = 5;
  calc.Y = 7;
  calc.Sizes[0] = 14;
  calc.Sizes[1] = 3;
  calc.Sizes[2] = 3;
  calc.Sizes[3] = 3;
  return calc;
}

Base BaseNamed(const std::string& name) {
  if (name == "upright") {
    const NleCalcFeature bands = BandsFeature();
    return {"upright",
            "kUprightCascadeBase",
            {1, 2, 4, 13, 24, 31, 23, 34, 45, 48, 52, 72, 94, 107, 127, 176, 198, 245, 314, 451},
            7280,
            0,
            {{0, bands, {0, 1, false, 0}, 5195338, true, 5},
             {1, bands, {-92, 90, true, 0}, 4122005, false, 0}}};
  }
  if (name == "turned") {
    return {"turned",
            "kTurnedCascadeBase",
            {1, 4, 13, 25, 28, 24, 35, 34, 44, 51, 71, 86, 99, 120, 166, 196, 241, 276, 460},
            7049,
            30,
            {}};
  }
  throw std::runtime_error("--base must be upright or turned");
}

// The contrast factors' range, LOW,HIGH with 0 < LOW <= HIGH: they are drawn
// log-uniformly between the two.
void ParseContrast(const std::string& range, Augmentation& augmentation) {
  const std::vector<double> bounds = commandline::ParseNumberList(range, 1e-6, 1e6);
  if (bounds.size() != 2 || bounds[0] > bounds[1]) {
    throw std::invalid_argument("'" + range + "' is not LOW,HIGH with 0 < LOW <= HIGH");
  }
  augmentation.minContrast = bounds[0];
  augmentation.maxContrast = bounds[1];
}

struct TrainOptions {
  std::string base;
  std::string landmarks;
  std::string negatives;
  std::string nonFaces;
  std::filesystem::path work;
  std::string stageSizes;
  std::uint64_t seed = 1;
  unsigned threads = 2;
  std::size_t candidates = 12000;
  std::size_t poolRounds = 32;
  int variants = 4;
  std::size_t faces = 0;
  std::size_t negativesPerStage = 0;
  double negativeShare = 1.5;
  int misframed = 4;
  double windowShare = 0.25;
  double hitRate = 0.996;
  Augmentation augmentation;
};

void DeclareOptions(commandline::Options& line, TrainOptions& options) {
  constexpr std::size_t kMany = std::numeric_limits<std::size_t>::max();
  line.Choice("--base", "the base to train", &options.base, {"upright", "turned"}).Required();
  line.Text("--landmarks", "FILE", "the faces' landmark list", &options.landmarks).Required();
  line.Text("--negatives", "DIR", "the photographs without faces", &options.negatives).Required();
  line.Path("--work", "DIR", "the work folder: checkpoint, written base and manifest", &options.work).Required();
  line.Text("--non-faces", "DIR", "non-face windows, also taken as window negatives", &options.nonFaces);
  line.Number<std::uint64_t>("--seed", "S", "the seed of the training", &options.seed, 0,
                             std::numeric_limits<std::uint64_t>::max());
  line.Number("--threads", "N", "threads (the result does not depend on them)", &options.threads, 1u, 256u);
  line.Number("--candidates", "N", "weak classifiers per candidate pool", &options.candidates, std::size_t{1}, kMany);
  line.Number("--pool-rounds", "N", "weak classifiers chosen from one pool", &options.poolRounds, std::size_t{1},
              kMany);
  line.Number("--variants", "N", "windows per training face", &options.variants, 1, 1000);
  line.Number("--faces", "N", "uses only the first N faces (0: every face)", &options.faces, std::size_t{0}, kMany);
  line.Number("--negatives-per-stage", "N", "negatives mined per stage (0: --negative-share of the positives)",
              &options.negativesPerStage, std::size_t{0}, kMany);
  line.Number("--negative-share", "F", "negatives per stage as a share of the positives", &options.negativeShare,
              0.0, 1000.0);
  line.Number("--misframed", "N", "misframed windows per training face", &options.misframed, 0, 1000);
  line.Number("--window-share", "F", "the largest share of window negatives per stage", &options.windowShare, 0.0,
              1.0);
  line.Number("--hit-rate", "F", "the smallest hit rate of a stage", &options.hitRate, 0.0, 1.0);
  line.Custom("--contrast", "LOW,HIGH", "the range of the contrast factors, 0 < LOW <= HIGH", "0.35,1.8",
              [&](const std::string& value) { ParseContrast(value, options.augmentation); });
  line.Custom("--stage-sizes", "N,N,...", "the weak classifiers of each stage", "the base's own",
              [&](const std::string& value) {
                options.stageSizes = value;
                commandline::ParseNumberList<NUInt>(value, 1, 100000);
              });
}

std::string Capitalised(std::string name) {
  name[0] = static_cast<char>(std::toupper(name[0]));
  return name;
}

// The manifest's line on the stage weights: the data they were fitted on and
// the largest sum of each stage in percent of the score budget.
std::string StageWeightingLine(const StageWeighting& weighting,
                               const std::vector<NUInt>& largestSums) {
  std::ostringstream line;
  line << "  stage weights: ";
  if (weighting.weights.empty()) {
    line << "none fitted, the stages keep the budget in proportion to their sizes\n";
    return line.str();
  }
  NULong budget = 0;
  for (const NUInt sum : largestSums) budget += sum;
  line << "fitted from stage " << weighting.firstFree << " on, on " << weighting.faces
       << " training faces and " << weighting.nonFaces
       << " non-faces that pass every stage; largest sums in % of the score:";
  line.precision(2);
  line << std::fixed;
  for (const NUInt sum : largestSums) line << ' ' << 100.0 * sum / static_cast<double>(budget);
  line << "\n";
  return line.str();
}

int Run(const TrainOptions& options) {
  commandline::CheckInputFile(options.landmarks);
  commandline::CheckInputFolder(options.negatives);
  if (!options.nonFaces.empty()) commandline::CheckInputFolder(options.nonFaces);
  Base base = BaseNamed(options.base);
  Augmentation augmentation = options.augmentation;
  augmentation.rollDegrees = base.rollDegrees;
  if (!options.stageSizes.empty()) base.stageSizes = commandline::ParseNumberList<NUInt>(options.stageSizes, 1, 100000);
  const std::filesystem::path& work = options.work;
  commandline::MakeOutputFolder(work);
  const auto started = std::chrono::steady_clock::now();
  auto log = [&](const std::string& line) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started)
            .count();
    std::cout << "[" << seconds << " s] " << line << std::endl;
  };

  TrainerSettings settings;
  settings.stageSizes = base.stageSizes;
  settings.scoreDivisor = base.scoreDivisor;
  settings.pinned = base.pinned;
  settings.seed = options.seed;
  settings.threads = options.threads;
  settings.candidatesPerPool = options.candidates;
  settings.poolRounds = options.poolRounds;
  settings.minHitRate = options.hitRate;
  settings.checkpointPath = (work / "checkpoint.txt").string();
  settings.baseName = base.name;

  std::vector<LabelledFace> faces = ReadLandmarks(options.landmarks, false);
  const std::size_t faceLimit = options.faces;
  if (faceLimit > 0 && faces.size() > faceLimit) faces.resize(faceLimit);
  const int variants = options.variants;
  std::vector<TrainingWindow> positives =
      FaceWindows(faces, variants, FramingKind::kOnFace, augmentation, settings.seed,
                  settings.threads);
  const int misframedVariants = options.misframed;
  std::vector<TrainingWindow> misframed = FaceWindows(
      faces, misframedVariants, FramingKind::kMisframed, augmentation, settings.seed,
      settings.threads);
  const std::size_t misframedCount = misframed.size();
  // The window negatives: the misframed faces and any non-face windows given.
  std::vector<TrainingWindow> windowNegatives = std::move(misframed);
  std::size_t nonFaceCount = 0;
  if (!options.nonFaces.empty()) {
    std::vector<TrainingWindow> nonFaces = NonFaceWindows(options.nonFaces, settings.threads);
    nonFaceCount = nonFaces.size();
    windowNegatives.insert(windowNegatives.end(), nonFaces.begin(), nonFaces.end());
  }
  settings.windowShare = options.windowShare;
  // The held-out faces drawn from another seed than the training faces.
  std::vector<LabelledFace> heldOutFaces = ReadLandmarks(options.landmarks, true);
  if (faceLimit > 0 && heldOutFaces.size() > faceLimit) heldOutFaces.resize(faceLimit);
  std::vector<TrainingWindow> heldOut =
      FaceWindows(heldOutFaces, variants, FramingKind::kOnFace, augmentation, ~settings.seed,
                  settings.threads);
  const std::vector<std::string> photographs = ListPhotographs(options.negatives, false);
  // Without a count given, each stage mines a share of the positives.
  settings.negativesPerStage = options.negativesPerStage;
  if (settings.negativesPerStage == 0) {
    settings.negativesPerStage = static_cast<std::size_t>(options.negativeShare *
                                                          static_cast<double>(positives.size()));
  }
  log(std::to_string(faces.size()) + " faces, " + std::to_string(positives.size()) +
      " positive windows, " + std::to_string(heldOut.size()) + " held out, " +
      std::to_string(misframedCount) + " misframed, " + std::to_string(nonFaceCount) +
      " non-face windows, " +
      std::to_string(photographs.size()) + " negative photographs");

  CascadeTrainer trainer(settings, std::move(positives), std::move(heldOut),
                         std::move(windowNegatives), photographs);
  const TrainedCascade cascade = trainer.Train(log);
  const ModelArrays model = BuildModelArrays(cascade);

  std::ostringstream description;
  description << "The " << base.name << " cascade base, trained.\n"
              << "Written by tools/trainers/cascade-trainer/train_cascade (version " << kTrainerVersion
              << ", seed " << settings.seed << "); do not edit.\nSee CascadeBases.manifest.";
  std::ofstream source(work / (Capitalised(base.name) + "CascadeBase.h"));
  const std::string text = description.str();
  cascadegen::WriteCascadeBase(
      source, {base.objectName, text, model.featureCounts, model.thresholds, model.totalErrors,
               model.calcFeatures, model.hiddenFeatures});

  NULong total = 0;
  for (const NUInt t : model.totalErrors) total += t;
  std::ofstream manifest(work / (Capitalised(base.name) + "CascadeBase.manifest"));
  manifest << Capitalised(base.name) << "CascadeBase.h: " << base.objectName << "\n"
           << "  trainer tools/trainers/cascade-trainer/train_cascade version " << kTrainerVersion << "\n"
           << "  stages " << model.featureCounts.size() << ", weak classifiers "
           << model.calcFeatures.size() << ", ScoreDivisor " << (total + 50) / 102400 << "\n"
           << "  seed " << settings.seed << ", threads " << settings.threads
           << " (the result does not depend on them)\n"
           << "  positives: " << faces.size() << " MTFL training faces x " << variants
           << " windows (every other mirrored), roll " << base.rollDegrees << " +- "
           << augmentation.maxRollJitter << " degrees, scale +- " << augmentation.maxScaleJitter
           << ", shift +- " << augmentation.maxShift << " px, contrast " << augmentation.minContrast
           << " .. " << augmentation.maxContrast << ", brightness +- " << augmentation.maxBrightness
           << "\n"
           << "  negatives: " << photographs.size() << " training photographs of negatives.tar, "
           << settings.negativesPerStage
           << " windows per stage (fewer where the photographs run out), of them at most "
           << settings.windowShare << " window negatives that the stages so far accept: "
           << nonFaceCount << " non-face windows"
           << (nonFaceCount > 0 ? " (the training files of " + options.nonFaces +
                                      ", each also mirrored)"
                                : std::string())
           << " and " << misframedCount << " misframed faces ("
           << misframedVariants << " per training face: shifted " << augmentation.minMisShift
           << " .. " << augmentation.maxMisShift << " px, or scaled " << augmentation.minMisEnlarged
           << " .. " << augmentation.maxMisEnlarged << " or " << augmentation.minMisShrunk << " .. "
           << augmentation.maxMisShrunk << "); the rest mined from the photographs\n"
           << "  candidates: a fresh pool of " << settings.candidatesPerPool << " every "
           << settings.poolRounds << " weak classifiers; hit rate per stage " << settings.minHitRate
           << "\n"
           << StageWeightingLine(trainer.Weighting(), model.totalErrors)
           << "  training time "
           << std::chrono::duration_cast<std::chrono::minutes>(std::chrono::steady_clock::now() -
                                                               started)
                  .count()
           << " min (this run; a resumed run counts from its restart)\n";
  log("wrote the base and its manifest to " + work.string());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TrainOptions options;
  commandline::Options line("train_cascade",
                            "Trains one base of the face detector (upright, or turned 30 degrees clockwise)\n"
                            "and writes it as source with its manifest; rerun to resume from the checkpoint.");
  DeclareOptions(line, options);
  if (const auto exit = line.Parse(argc, argv)) return *exit;
  return commandline::Run("train_cascade", [&] { return Run(options); });
}
