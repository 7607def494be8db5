// The first fingerprint stages on one 388 x 374 developer print and one
// 804 x 752 print, for window half-widths 2 to 32 (their cost must stay
// flat): the box mean against cv::blur, contrast normalisation against the
// same arithmetic in OpenCV calls (absolute difference, box mean, saturating
// bounds, scaled division), and the pixel orientation with coherence
// against the floating-point structure tensor of cv::Sobel and cv::boxFilter
// with cv::phase and cv::magnitude. The block field has no peer of its own
// and is timed alone. One thread on both sides; the output images are
// allocated once, outside the loop, on both sides.
//
//   finger_orientation_bench --benchmark_repetitions=5
//                            --benchmark_enable_random_interleaving=true
#include <cstdio>
#include <filesystem>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>

#include "PrintFields.h"
#include "TensorPeer.h"
#include "finger/BenchWorkImage.h"
#include "finger/normalisation/BoxMeans.h"
#include "finger/normalisation/Normalize.h"
#include "finger/orientation/BlockOrientations.h"
#include "finger/orientation/PixelOrientations.h"
#include "finger/rows/RowImageStore.h"
#include "support/PeerComparison.h"

namespace {

using benchfinger::WorkImage;

constexpr int kHalfWidths[] = {2, 4, 8, 16, 32};

// A print with the normalised image the orientation stages read, as rows
// for the stages and as a matrix for the peer.
struct Print {
  std::string name;
  cv::Mat gray;
  cv::Mat normalised;
};

std::shared_ptr<Print> LoadPrint(const std::string& name, const std::string& path) {
  auto print = std::make_shared<Print>();
  print->name = name;
  print->gray = cv::imread(path, cv::IMREAD_GRAYSCALE);
  bench::Check(!print->gray.empty() && print->gray.isContinuous(), path.c_str());
  const nfeatures::ObjectOwner extractor = fingerfields::NewExtractor();
  bench::Check(extractor != nullptr, "NfeCreate");
  fingerfields::PrintFields fields;
  bench::Check(NSucceeded(fingerfields::ComputePrintFields(
                   print->gray.data, static_cast<NUInt>(print->gray.cols),
                   static_cast<NUInt>(print->gray.rows), NfeExtractorOf(extractor.get()), &fields)),
               "ComputePrintFields");
  print->normalised =
      cv::Mat(print->gray.rows, print->gray.cols, CV_8U, fields.normalised.data()).clone();
  return print;
}

double PixelsOf(const Print& print) { return double(print.gray.cols) * print.gray.rows; }

// In place and repeated: the cost does not depend on the pixels.
void OursBoxMean(benchmark::State& state, std::shared_ptr<Print> print, int halfWidth) {
  const WorkImage work(print->gray);
  for (auto _ : state)
    bench::Check(NSucceeded(nfe::NfeBoxMean(work.image, halfWidth)), "NfeBoxMean");
  bench::CountPixels(state, PixelsOf(*print));
}

void PeerBoxMean(benchmark::State& state, std::shared_ptr<Print> print, int halfWidth) {
  cv::Mat out(print->gray.size(), CV_8U);
  const cv::Size window(2 * halfWidth + 1, 2 * halfWidth + 1);
  for (auto _ : state) cv::blur(print->gray, out, window);
  bench::CountPixels(state, PixelsOf(*print));
}

void OursNormalize(benchmark::State& state, std::shared_ptr<Print> print, int halfWidth) {
  const WorkImage image(print->gray);
  cv::Mat smoothed;
  cv::blur(print->gray, smoothed, cv::Size(9, 9));
  const WorkImage result(smoothed);
  for (auto _ : state) {
    bench::Check(NSucceeded(nfe::NfeNormalize(image.image, result.image, halfWidth)),
                 "NfeNormalize");
  }
  bench::CountPixels(state, PixelsOf(*print));
}

void PeerNormalize(benchmark::State& state, std::shared_ptr<Print> print, int halfWidth) {
  cv::Mat smoothed;
  cv::blur(print->gray, smoothed, cv::Size(9, 9));
  cv::Mat distance, spread, lo, hi, numerator, range, out;
  const cv::Size window(2 * halfWidth + 1, 2 * halfWidth + 1);
  for (auto _ : state) {
    cv::absdiff(smoothed, print->gray, distance);
    cv::blur(distance, spread, window);
    cv::subtract(smoothed, spread, lo);
    cv::add(smoothed, spread, hi);
    cv::subtract(print->gray, lo, numerator);
    cv::subtract(hi, lo, range);
    cv::divide(numerator, range, out, 255.0);
  }
  bench::CountPixels(state, PixelsOf(*print));
}

void OursBlockField(benchmark::State& state, std::shared_ptr<Print> print) {
  const WorkImage image(print->normalised);
  const nfe::BlockGrid grid = nfe::BlockGridOf(image.image.width, image.image.height, 16);
  nfe::RowImageStore orientations;
  nfe::RowImageStore coherences;
  bench::Check(NSucceeded(orientations.Allocate(grid.columns, grid.rows)) &&
                   NSucceeded(coherences.Allocate(grid.columns, grid.rows)),
               "Allocate");
  const nfe::OrientationSettings settings{70, false};
  for (auto _ : state) {
    bench::Check(NSucceeded(nfe::NfeBlockOrientations(image.image, 16, settings,
                                                      orientations.Image(), coherences.Image())),
                 "NfeBlockOrientations");
  }
  bench::CountPixels(state, PixelsOf(*print));
}

// The stage overwrites its input with the coherence: each pass refills it
// (a copy of under 1 % of the stage's time).
void OursPixelOrientations(benchmark::State& state, std::shared_ptr<Print> print, int halfWidth) {
  const WorkImage image(print->normalised);
  const WorkImage orientations(print->normalised);
  const nfe::OrientationSettings settings{70, false};
  for (auto _ : state) {
    image.Fill(print->normalised);
    bench::Check(
        NSucceeded(nfe::NfePixelOrientations(image.image, orientations.image, halfWidth, settings)),
        "NfePixelOrientations");
  }
  bench::CountPixels(state, PixelsOf(*print));
}

void PeerPixelOrientations(benchmark::State& state, std::shared_ptr<Print> print, int halfWidth) {
  fingerfields::TensorWork work;
  cv::Mat orientations(print->normalised.size(), CV_8U);
  cv::Mat coherences(print->normalised.size(), CV_32F);
  for (auto _ : state)
    fingerfields::PeerOrientations(print->normalised, halfWidth, work, orientations, coherences);
  bench::CountPixels(state, PixelsOf(*print));
}

template <typename Ours, typename Peer>
void RegisterPair(bench::PeerRatioReporter& reporter, const std::string& base, Ours ours, Peer peer,
                  const std::string& title) {
  benchmark::RegisterBenchmark((base + "/ours").c_str(), ours);
  benchmark::RegisterBenchmark((base + "/opencv").c_str(), peer);
  reporter.Compare({base + " (" + title + ")", base + "/ours", base + "/opencv"});
}

void RegisterPrint(bench::PeerRatioReporter& reporter, const std::shared_ptr<Print>& print) {
  benchmark::RegisterBenchmark(("BlockField/" + print->name + "/ours").c_str(), OursBlockField,
                               print);
  for (const int w : kHalfWidths) {
    const std::string suffix = "/" + print->name + "/w" + std::to_string(w);
    RegisterPair(
        reporter, "BoxMean" + suffix,
        [=](benchmark::State& state) { OursBoxMean(state, print, w); },
        [=](benchmark::State& state) { PeerBoxMean(state, print, w); }, "cv::blur");
    RegisterPair(
        reporter, "Normalize" + suffix,
        [=](benchmark::State& state) { OursNormalize(state, print, w); },
        [=](benchmark::State& state) { PeerNormalize(state, print, w); }, "absdiff, blur, bounds");
    RegisterPair(
        reporter, "PixelOrientation" + suffix,
        [=](benchmark::State& state) { OursPixelOrientations(state, print, w); },
        [=](benchmark::State& state) { PeerPixelOrientations(state, print, w); },
        "Sobel, boxFilter, phase");
  }
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  const std::pair<const char*, const char*> prints[] = {
      {"388x374", GLIMRA_SHARED_DATA_DIR "/fingerprints/fvc2002/DB1_B/101_1.tif"},
      {"804x752", GLIMRA_SHARED_DATA_DIR "/formats/wsq/fp-1.png"},
  };
  for (const auto& [name, path] : prints) {
    if (std::filesystem::exists(path)) {
      RegisterPrint(reporter, LoadPrint(name, path));
    } else {
      std::fprintf(stderr, "%s not found: that print is skipped\n", path);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
