// The minutia stage on the 804 x 752 developer print: thinning of its
// binary image against cv::ximgproc::thinning (Zhang-Suen, the peer's
// default), both run until nothing changes, one thread on both sides and
// the output allocated once; then, without a peer, detection alone,
// lines and eyes elimination with detection and bad-minutiae elimination,
// and the ridge counts of eight neighbours per minutia.
//
//   finger_minutiae_bench --benchmark_repetitions=5
//                         --benchmark_enable_random_interleaving=true
#include <cstdio>
#include <filesystem>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/ximgproc.hpp>
#include <string>
#include <vector>

#include "biorecords/NFRecordLayout.h"
#include "common/ObjectOwner.h"
#include "printstages/PrintMinutiae.h"
#include "finger/BenchWorkImage.h"
#include "finger/elimination/BadMinutiae.h"
#include "finger/elimination/EyesElimination.h"
#include "finger/elimination/LinesElimination.h"
#include "finger/minutiae/Detection.h"
#include "finger/ridgecounts/RidgeCounts.h"
#include "finger/skeleton/Thinning.h"
#include "support/PeerComparison.h"

namespace {

using benchfinger::WorkImage;

// Thinning runs until an iteration deletes nothing, as the peer does.
constexpr NInt kUntilThin = 1000;
// Goes into the RidgeCountsType of each record made here, before any ridge counting.
constexpr NInt kEightNeighbors = 2;

// Shared by all the benchmarks, which work on images filled from it and must leave the matrices
// themselves unchanged.
struct Print {
  cv::Mat binary;    // 0 ridge, 255 background
  // Thinned with the extractor's own iteration limit, not with the one the thinning benchmark
  // uses.
  cv::Mat skeleton;  // the thinned binary
  cv::Mat orientations;
  cv::Mat coherences;
  // A copy, so it stays valid after LoadPrint has released the extractor.
  NfeParams params;
};

// Wraps the vector and then clones it, so the result owns its pixels and does not depend on the
// vector's lifetime. The vector must hold rows x cols bytes without gaps.
cv::Mat MatOf(const std::vector<NByte>& pixels, int rows, int cols) {
  return cv::Mat(rows, cols, CV_8U, const_cast<NByte*>(pixels.data())).clone();
}

// A finger record of the print's size whose main set the runs fill.
struct Record {
  nfeatures::ObjectOwner owner;
  // Points into the record that owner holds; it owns nothing and is valid only as long as owner
  // keeps that record.
  NFRecord* fields = nullptr;

  // The record stores its size in 16 bits, so the casts are exact only for sides of up to 65535
  // pixels.
  explicit Record(const cv::Mat& like) {
    HNFRecord hRecord = nullptr;
    bench::Check(NSucceeded(NFRecordCreate(static_cast<uint16_t>(like.cols), static_cast<uint16_t>(like.rows), 500,
                                           500, 0, &hRecord)),
                 "NFRecordCreate");
    owner.reset(hRecord);
    // The handle is the address of the record structure itself, and the cast gives the stages
    // direct access to its SubRecord.
    fields = reinterpret_cast<NFRecord*>(hRecord);
    fields->RidgeCountsType = kEightNeighbors;
  }
};

std::shared_ptr<Print> LoadPrint(const std::string& path) {
  const cv::Mat gray = cv::imread(path, cv::IMREAD_GRAYSCALE);
  // An unreadable file gives an empty matrix. The continuity matters because the pixels are passed
  // on without a stride.
  bench::Check(!gray.empty() && gray.isContinuous(), path.c_str());
  auto print = std::make_shared<Print>();
  const nfeatures::ObjectOwner extractor = printstages::NewExtractor();
  bench::Check(extractor != nullptr, "NfeCreate");
  print->params = NfeExtractorOf(extractor.get()).Params;
  printstages::PrintMinutiae result;
  bench::Check(NSucceeded(printstages::ComputePrintMinutiae(gray.data, static_cast<NUInt>(gray.cols),
                                                            static_cast<NUInt>(gray.rows),
                                                            NfeExtractorOf(extractor.get()), &result)),
               "ComputePrintMinutiae");
  print->binary = MatOf(result.binary.binary, gray.rows, gray.cols);
  print->orientations = MatOf(result.binary.fields.orientations, gray.rows, gray.cols);
  print->coherences = MatOf(result.binary.fields.coherences, gray.rows, gray.cols);
  // Thinning works in place, so it runs on a work image and leaves the binary image intact for the
  // thinning benchmarks.
  WorkImage skeleton(print->binary);
  bench::Check(NSucceeded(nfe::NfeThin(skeleton.image, print->params.SkeletonizationMaxIterations)),
               "NfeThin");
  // The clone serves to allocate a matrix of the right size, and every row is then overwritten. A
  // plain assignment would share the pixels of binary, and the loop below would replace the binary
  // image with its skeleton.
  print->skeleton = print->binary.clone();
  for (int y = 0; y < gray.rows; ++y)
    std::copy_n(skeleton.image.Row(static_cast<NUInt>(y)), gray.cols, print->skeleton.ptr<uchar>(y));
  return print;
}

double PixelsOf(const Print& print) { return static_cast<double>(print.binary.total()); }

// Builds the settings that all three benchmarks using detection share. The values are matched by
// position, so their order has to follow the fields of DetectionSettings. The comparisons with 0
// turn integer flags into bool, a conversion that braces do not make implicitly.
nfe::DetectionSettings DetectionOf(const NfeParams& p) {
  return {p.LineTraceLength, p.EndMinLength, p.BranchMinLength, p.TraceCorrectLength != 0, p.UseOldDirCompute != 0,
          p.UseBranchHeuristics != 0, p.MinutiaQualityWindow, p.MinutiaCurvatureWindow};
}

void OursThinning(benchmark::State& state, std::shared_ptr<Print> print) {
  const WorkImage image(print->binary);
  for (auto _ : state) {
    // Without the refill, every iteration after the first would get an image that is already thin
    // and would time little more than the check that nothing changes.
    image.Fill(print->binary);
    bench::Check(NSucceeded(nfe::NfeThin(image.image, kUntilThin)), "NfeThin");
    // Makes the compiler treat the result as used, so that the work producing it is kept.
    benchmark::DoNotOptimize(image.image.Row(0));
  }
  bench::CountPixels(state, PixelsOf(*print));
}

void PeerThinning(benchmark::State& state, std::shared_ptr<Print> print) {
  // The peer thins white on black.
  const cv::Mat ridges = 255 - print->binary;
  // Allocated before the loop, so that the thinning call finds a matrix of the right size and
  // type. The inverted input is only read, so unlike the other side this one needs no refill.
  cv::Mat thin(ridges.size(), CV_8U);
  for (auto _ : state) {
    cv::ximgproc::thinning(ridges, thin, cv::ximgproc::THINNING_ZHANGSUEN);
    benchmark::DoNotOptimize(thin.data);
  }
  bench::CountPixels(state, PixelsOf(*print));
}

void Detection(benchmark::State& state, std::shared_ptr<Print> print) {
  const WorkImage skeleton(print->skeleton);
  const WorkImage orientations(print->orientations);
  // The const covers the pointer in the record and not what it points to, so detection can still
  // write the minutiae.
  const Record record(print->skeleton);
  const nfe::DetectionSettings settings = DetectionOf(print->params);
  for (auto _ : state) {
    // The skeleton is filled once and serves every iteration, as does the record. The first
    // nullptr stands where the elimination benchmark passes the coherences, so this run measures
    // detection without them.
    bench::Check(NSucceeded(nfe::NfeDetectMinutiae(skeleton.image, nullptr, orientations.image, nullptr,
                                                   &record.fields->SubRecord, settings)),
                 "NfeDetectMinutiae");
  }
  // Read after the loop, so it is the number of minutiae the last iteration left in the record.
  state.counters["minutiae"] = record.fields->SubRecord.Minutiae.Count;
  bench::CountPixels(state, PixelsOf(*print));
}

// Times the four steps as one chain. Lines and eyes are removed from the skeleton first, detection
// then reads the cleaned skeleton, and the last step works on the detected minutiae in the record,
// so the order cannot be changed.
void DetectionAndElimination(benchmark::State& state, std::shared_ptr<Print> print) {
  const NfeParams& p = print->params;
  const WorkImage skeleton(print->skeleton);
  const WorkImage orientations(print->orientations);
  const WorkImage coherences(print->coherences);
  const Record record(print->skeleton);
  const nfe::DetectionSettings detection = DetectionOf(p);
  // These settings too are filled by position, so a field added or moved in their types has to be
  // followed here.
  const nfe::LinesSettings lines{p.LinesEliminationTraceLength, p.LinesEliminationMinLength, p.TraceCorrectLength != 0,
                                 p.UseOldDirCompute != 0,       p.LinesEliminationWindow,    p.LinesEliminationDirDiff};
  const nfe::EyesSettings eyes{p.EyesEliminationTraceLength,
                               p.UseOldDirCompute != 0,
                               {p.EyesEliminationDir1, p.EyesEliminationDir2, p.EyesEliminationDir3,
                                p.EyesEliminationDir4, p.EyesEliminationDir5},
                               p.EyesEliminationLength1,
                               p.EyesEliminationLength2,
                               p.EyesEliminationLength3,
                               p.EyesEliminationLengthT,
                               p.EyesEliminationDirDiff};
  // The last two values are the largest column and row of the print, 803 and 751 for one of 804 x
  // 752, and not its width and height.
  const nfe::BadMinutiaeSettings bad{p.BadMinutiaeDistance, p.BadMinutiaeCount,      p.BadMinutiaeEndsDistance,
                                     p.BadMinutiaeBifurcationsDistance, p.BadMinutiaeDirDiff, 0,
                                     p.BadMinutiaeEdgeDistance, print->skeleton.cols - 1, print->skeleton.rows - 1};
  // Detection takes the coherences by address, with nullptr for none, so a named RowImage has to
  // exist for the whole loop.
  const nfe::RowImage coherence = coherences.image;
  for (auto _ : state) {
    // The eliminations change the skeleton, so each iteration has to start again from the
    // untouched one; otherwise later iterations would find the lines and eyes already gone.
    skeleton.Fill(print->skeleton);
    bench::Check(NSucceeded(nfe::NfeEliminateLines(skeleton.image, orientations.image, lines)), "NfeEliminateLines");
    nfe::NfeEliminateEyes(skeleton.image, orientations.image, eyes);
    bench::Check(NSucceeded(nfe::NfeDetectMinutiae(skeleton.image, &coherence, orientations.image, nullptr,
                                                   &record.fields->SubRecord, detection)),
                 "NfeDetectMinutiae");
    bench::Check(NSucceeded(nfe::NfeEliminateBadMinutiae(record.fields->SubRecord, orientations.image, false, bad)),
                 "NfeEliminateBadMinutiae");
  }
  state.counters["minutiae"] = record.fields->SubRecord.Minutiae.Count;
  bench::CountPixels(state, PixelsOf(*print));
}

// Measures the counting alone: the minutiae are detected once, before the loop, and every
// iteration counts ridges for that same set.
void RidgeCounts(benchmark::State& state, std::shared_ptr<Print> print, bool allPairs) {
  const NfeParams& p = print->params;
  const WorkImage skeleton(print->skeleton);
  const WorkImage orientations(print->orientations);
  // A separate image for the counting to work in, of the same size as the skeleton, so that it
  // need not use the skeleton itself.
  const WorkImage work(print->skeleton);
  const Record record(print->skeleton);
  bench::Check(NSucceeded(nfe::NfeDetectMinutiae(skeleton.image, nullptr, orientations.image, nullptr,
                                                 &record.fields->SubRecord, DetectionOf(p))),
               "NfeDetectMinutiae");
  // The first value selects the variant: true in the run registered as pwa, false in the one
  // registered as zones.
  const nfe::RidgeCountSettings settings{allPairs, p.RidgeCountsWindow, p.RidgeCountsEdge};
  for (auto _ : state) {
    bench::Check(NSucceeded(nfe::NfeRidgeCounts(record.fields->SubRecord, *record.fields, skeleton.image,
                                                orientations.image, work.image, settings)),
                 "NfeRidgeCounts");
  }
  state.counters["minutiae"] = record.fields->SubRecord.Minutiae.Count;
  bench::CountPixels(state, PixelsOf(*print));
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  const char* path = GLIMRA_SHARED_DATA_DIR "/formats/wsq/fp-1.png";
  // Without the print nothing is registered, and the message tells why the run shows no results.
  if (!std::filesystem::exists(path)) {
    std::fprintf(stderr, "%s not found: nothing to measure\n", path);
    return;
  }
  // Loaded once for all benchmarks. Each lambda holds its own shared_ptr, so the print lives on
  // until the registered benchmarks have run.
  const std::shared_ptr<Print> print = LoadPrint(path);
  benchmark::RegisterBenchmark("Thinning/ours", [=](benchmark::State& state) { OursThinning(state, print); });
  benchmark::RegisterBenchmark("Thinning/opencv", [=](benchmark::State& state) { PeerThinning(state, print); });
  // The second and third strings have to match the two names registered above. The benchmarks that
  // follow have no peer and so no entry here.
  reporter.Compare({"Thinning (until stable)", "Thinning/ours", "Thinning/opencv",
                    "ours: 34-entry table, two sub-passes; peer: Zhang-Suen"});
  benchmark::RegisterBenchmark("Detection/ours", [=](benchmark::State& state) { Detection(state, print); });
  benchmark::RegisterBenchmark("DetectionAndElimination/ours",
                               [=](benchmark::State& state) { DetectionAndElimination(state, print); });
  benchmark::RegisterBenchmark("RidgeCounts8/pwa/ours",
                               [=](benchmark::State& state) { RidgeCounts(state, print, true); });
  benchmark::RegisterBenchmark("RidgeCounts8/zones/ours",
                               [=](benchmark::State& state) { RidgeCounts(state, print, false); });
}

}  // namespace

int main(int argc, char** argv) {
  // Set before any benchmark runs, so that the peer's thinning uses one thread as well.
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
