// One face extracted at each template size, and the steps of the extraction
// on the same face, so that the summary can say where the time of each size
// goes: normalisation (the warp and the lighting of each variant), the jets
// and the coding. The face is the one frontal face of the shared data's
// astronaut photograph, eyes 43 pixels apart. No peer library does this
// work, so the runs are our own only; the fastest of interleaved
// repetitions is kept.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "NImageFile.h"
#include "NImageOperations.h"
#include "NLExtractor.h"
#include "NLRecord.h"
#include "NObject.h"
#include "face/encode/GaborGrid.h"
#include "face/encode/SubrecordCoding.h"
#include "face/extract/ExtractInternal.h"
#include "face/extract/PoseVariants.h"
#include "face/instance/NLExtractorObject.h"
#include "face/normalise/GeometricNormalisation.h"
#include "face/normalise/PhotometricNormalisation.h"
#include "face/quality/FaceQuality.h"
#include "support/PeerComparison.h"

namespace {

using bench::Check;

// In radians, the unit NleNormalizeGeometry takes for its yaw; the turned run of Normalise uses
// it.
constexpr double kTurn = 15.0 * nle::kRadiansPerDegree;
// Eye positions in pixels of the photograph. Setup, Normalise and Eyes share them, so the separate
// steps and the whole extraction work on the same face.
const NlePoint kFirstEye{203, 102};
const NlePoint kSecondEye{246, 103};

// Drives both the registration of the Extract runs and the rows of PrintShares, so the two cannot
// differ in which sizes they cover.
constexpr NleTemplateSize kSizes[] = {nletsSmall, nletsMedium, nletsLarge, nletsVeryLarge};

// The result is part of the benchmark name and so of the key in fastest_. A size added to kSizes
// needs its own case, since the default would file its times under VeryLarge.
const char* NameOf(NleTemplateSize size) {
  switch (size) {
    case nletsSmall: return "Small";
    case nletsMedium: return "Medium";
    case nletsLarge: return "Large";
    default: return "VeryLarge";
  }
}

// The stride equals the width, so the rows have no padding.
HNImage NewFaceImage() {
  HNImage hImage = nullptr;
  Check(NImageCreate(NPF_GRAY8, 151, 151, 151, 0, 0, &hImage) == N_OK, "NImageCreate");
  return hImage;
}

// A new extractor's settings and grids, the photograph and the steps'
// inputs, made once.
struct Setup {
  HNLExtractor extractor = nullptr;
  NleExtractParams params{};
  HNImage photo = nullptr;
  // Normalise overwrites these two images, while Quality reads the first and Jets the second.
  // After a turned run they hold the turned face until a frontal run replaces it.
  HNImage warped = NewFaceImage();
  HNImage lit = NewFaceImage();
  std::vector<double> coarseJets, fineJets;

  // The order matters, as each step feeds the next: photograph, warped face, lit face, jets. Every
  // result is checked here, so a bad path or a failing step shows up at once and not as an odd
  // timing.
  Setup() {
    Check(NleCreate(&extractor) == N_OK, "NleCreate");
    params = NleExtractorOf(extractor).Extract;
    params.UseDetectedEyes = 1;
    const std::string path = std::string(GLIMRA_SHARED_DATA_DIR) + "/faces/astronaut.png";
    HNImage colour = nullptr;
    Check(NImageCreateFromFileA(path.c_str(), nullptr, &colour) == N_OK, path.c_str());
    Check(NImageCreateFromImage(NPF_GRAY8, 0, colour, &photo) == N_OK, "gray photograph");
    NObjectFree(colour);
    Check(NleNormalizeGeometry(&kFirstEye, &kSecondEye, photo, warped, 0, 0) == N_OK, "warp");
    Check(NleNormalizePhotometric(warped, &params, lit) == N_OK, "lighting");
    // NleComputeJets writes through a bare pointer, so the buffers get their full size first: 81 *
    // 129 = 10449 doubles for the coarse grid and 841 * 129 = 108489 for the fine one.
    coarseJets.resize(81 * 129);
    fineJets.resize(841 * 129);
    Check(NleComputeJets(params.CoarseGrid, lit, coarseJets.data()) == N_OK, "coarse jets");
    Check(NleComputeJets(params.FineGrid, lit, fineJets.data()) == N_OK, "fine jets");
  }
};

// Built on the first call, not at program start, so listing the benchmarks loads no photograph.
// Extract, Normalise, Jets and Code call it ahead of their loops, which keeps the construction out
// of their times.
Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// The first eye, with the smaller X, goes to LeftEyeCenter: left and right are meant as seen in
// the image.
NleDetectionDetails Eyes() {
  NleDetectionDetails details{};
  details.EyesAvailable = 1;
  details.LeftEyeCenter = {kFirstEye.X, kFirstEye.Y, 50.0};
  details.RightEyeCenter = {kSecondEye.X, kSecondEye.Y, 50.0};
  return details;
}

void Extract(benchmark::State& state, NleTemplateSize size) {
  // A copy, because NleSetTemplateSize changes it; the shared settings that the step benchmarks
  // use stay as Setup left them.
  NleExtractParams params = TheSetup().params;
  Check(NleSetTemplateSize(&params, size) == N_OK, "NleSetTemplateSize");
  const NleDetectionDetails details = Eyes();
  for (auto _ : state) {
    // Creating and freeing the record is timed here but not in Code, so its cost lands in the
    // "other" column of PrintShares.
    HNLRecord hRecord = nullptr;
    NLRecordCreate(0, &hRecord);
    NInt status = 0;
    // The result alone is not enough: the call reports through status whether a template was made,
    // and a run that stopped early would look fast.
    Check(NleExtractInternal(&params, TheSetup().photo, &details, &status, hRecord) == N_OK &&
              status == nleesTemplateCreated,
          "NleExtractInternal");
    NObjectFree(hRecord);
  }
}

void Normalise(benchmark::State& state, double yaw) {
  Setup& setup = TheSetup();
  for (auto _ : state) {
    NleNormalizeGeometry(&kFirstEye, &kSecondEye, setup.photo, setup.warped, yaw, 0);
    NleNormalizePhotometric(setup.warped, &setup.params, setup.lit);
  }
}

void Quality(benchmark::State& state) {
  NleFaceQualityDetails details{};
  for (auto _ : state) NleComputeFaceQuality(TheSetup().warped, &details);
}

void Jets(benchmark::State& state, bool fine) {
  Setup& setup = TheSetup();
  // Sized for the fine grid, which leaves room for the coarse one too. Being local, it leaves the
  // jets in Setup, the inputs of Code, untouched.
  std::vector<double> jets(841 * 129);
  const NleGaborGrid* grid = fine ? setup.params.FineGrid : setup.params.CoarseGrid;
  for (auto _ : state) NleComputeJets(grid, setup.lit, jets.data());
}

// The coarse coder divides its jets in place: each run starts from a fresh
// copy, made with the record outside the timing.
void Code(benchmark::State& state, NInt type) {
  Setup& setup = TheSetup();
  // Declared outside the loop so that later copies reuse its memory.
  std::vector<double> jets;
  for (auto _ : state) {
    state.PauseTiming();
    jets = type == 0 ? setup.coarseJets : setup.fineJets;
    HNLRecord hRecord = nullptr;
    NLRecordCreate(0, &hRecord);
    state.ResumeTiming();
    if (type == 0) {
      NleEncodeCoarse(&setup.params, hRecord, jets.data());
    } else {
      NleEncodeShifted(type, &setup.params, jets.data(), hRecord);
    }
    state.PauseTiming();
    NObjectFree(hRecord);
    state.ResumeTiming();
  }
}

// Keeps the fastest repetition of every benchmark, in milliseconds.
class FastestReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Skips the mean, median and other aggregate rows, which are not repetitions, and runs that
      // failed.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      // The adjusted time is per iteration in the run's own unit. The steps are registered without
      // a unit and come in nanoseconds: 2500000 * 1e3 / 1e9 = 2.5 ms.
      const double ms = run.GetAdjustedRealTime() *
                        benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                        benchmark::GetTimeUnitMultiplier(run.time_unit);
      const auto [best, first] = fastest_.try_emplace(run.run_name.str(), ms);
      if (!first) best->second = std::min(best->second, ms);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Each size's time, and the share of it that its variants' steps take; the
  // rest is the interlace check, the allocations and the record.
  void PrintShares() const {
    // A benchmark that was filtered out or failed has no entry and counts as 0.
    const auto ms = [&](const std::string& name) {
      const auto found = fastest_.find(name);
      return found == fastest_.end() ? 0.0 : found->second;
    };
    std::printf("\n%-10s %9s %8s %14s %8s %8s %8s\n", "Size", "ms/face", "jets", "normalisation",
                "coding", "quality", "other");
    for (const NleTemplateSize size : kSizes) {
      const double total = ms(std::string("Extract/") + NameOf(size));
      // This size did not run; going on would divide by zero.
      if (total == 0) continue;
      NleExtractParams params{};
      Check(NleSetTemplateSize(&params, size) == N_OK, "NleSetTemplateSize");
      double jets = 0, normalisation = 0, coding = 0;
      // Replays which variants this size extracts: -1 marks one it does not use, and each of the
      // others adds one normalisation, one set of jets and one coding.
      for (const nle::PoseVariant& variant : nle::kPoseVariants) {
        const NInt type = nle::TranslationType(variant, params);
        if (type == -1) continue;
        normalisation += ms(variant.kind == nle::PoseKind::Centre ? "Step/Normalise/frontal"
                                                                  : "Step/Normalise/turned");
        jets += ms(type == 0 ? "Step/Jets/coarse" : "Step/Jets/fine");
        // The key is built from the type, so a type without a registered Step/Code benchmark adds
        // 0 and its time shows up under "other".
        coding += ms("Step/Code/type" + std::to_string(type));
      }
      const double quality = ms("Step/Quality");
      // With a total of 10 ms, jets 4, normalisation 2, coding 1 and quality 1, the row reads 40,
      // 20, 10, 10 and 20% other. The steps are timed in separate runs, so "other" is an estimate
      // and can even fall below zero.
      std::printf("%-10s %9.2f %7.0f%% %13.0f%% %7.0f%% %7.0f%% %7.0f%%\n", NameOf(size), total,
                  100 * jets / total, 100 * normalisation / total, 100 * coding / total,
                  100 * quality / total,
                  100 * (total - jets - normalisation - coding - quality) / total);
    }
  }

 private:
  std::map<std::string, double> fastest_;
};

// PrintShares looks these names up as literal strings; rename them in both places.
void RegisterBenchmarks() {
  for (const NleTemplateSize size : kSizes) {
    benchmark::RegisterBenchmark((std::string("Extract/") + NameOf(size)).c_str(), Extract, size)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("Step/Normalise/frontal", Normalise, 0.0);
  benchmark::RegisterBenchmark("Step/Normalise/turned", Normalise, kTurn);
  benchmark::RegisterBenchmark("Step/Quality", Quality);
  benchmark::RegisterBenchmark("Step/Jets/coarse", Jets, false);
  benchmark::RegisterBenchmark("Step/Jets/fine", Jets, true);
  benchmark::RegisterBenchmark("Step/Code/type0", Code, 0);
  benchmark::RegisterBenchmark("Step/Code/type2", Code, 2);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterBenchmarks();
  std::vector<char*> args = bench::WithInterleavedRepetitions(argc, argv);
  // The last entry of the vector is not an argument, so it is left out of the count.
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  FastestReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintShares();
  benchmark::Shutdown();
  return 0;
}
