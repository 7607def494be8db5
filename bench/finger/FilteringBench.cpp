// Oriented filtering, binarisation and ridge density on the 804 x 752
// developer print. The single pass and adaptive filtering with the long
// kernels run against cv::filter2D applying the same 128 kernels (one per
// orientation, each over the whole image, each pixel then taking the
// result of its own orientation); binarisation runs against cv::blur with
// cv::compare, and the ridge density against cv::boxFilter of its two
// count images with the divisions, for window half-widths 2 to 32 (the
// cost must stay flat). One thread on both sides; outputs are allocated
// once, outside the loop, on both sides.
//
//   finger_filtering_bench --benchmark_repetitions=5
//                          --benchmark_enable_random_interleaving=true
#include <cstdio>
#include <filesystem>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "finger-binary/BinaryPipeline.h"
#include "finger/BenchWorkImage.h"
#include "finger/binarisation/Binarize.h"
#include "finger/binarisation/RidgeDensity.h"
#include "finger/filtering/FilteringLevels.h"
#include "finger/filtering/OrientedFilter.h"
#include "finger/filtering/OrientedKernels.h"
#include "support/PeerComparison.h"

namespace {

using benchfinger::WorkImage;

// In the peers a half-width w means a window of 2w + 1 pixels on a side, so the series runs from 5
// x 5 to 65 x 65. The window area grows 169 times over it, which makes any cost that depends on
// the area plain to see.
constexpr int kHalfWidths[] = {2, 4, 8, 16, 32};

// One instance is shared by all the benchmarks through a shared_ptr. Its matrices must stay as
// LoadPrint left them, since a run that wrote to them would change the input of the runs after it.
struct Print {
  cv::Mat normalised;
  cv::Mat orientations;  // 0 .. 127, bit 7 outside the usable area
  // The peer reads the level from the low three bits and masks off the others.
  cv::Mat levels;        // the filtering-level map of the default settings
  cv::Mat binary;        // the binary image before density binarisation
};

// The inner cv::Mat only wraps the vector's memory, and clone() gives the result its own pixels,
// so it outlives the vector. The const_cast is there because the cv::Mat constructor takes a
// non-const pointer; nothing is written through it. The vector must hold rows x cols bytes without
// gaps between rows.
cv::Mat MatOf(const std::vector<NByte>& pixels, const cv::Mat& like) {
  return cv::Mat(like.rows, like.cols, CV_8U, const_cast<NByte*>(pixels.data())).clone();
}

std::shared_ptr<Print> LoadPrint(const std::string& path) {
  const cv::Mat gray = cv::imread(path, cv::IMREAD_GRAYSCALE);
  // The pixels go on as a bare pointer with a width and a height, without a stride, so padding
  // between rows would shift every row after the first.
  bench::Check(!gray.empty() && gray.isContinuous(), path.c_str());
  const nfeatures::ObjectOwner extractor = fingerfields::NewExtractor();
  bench::Check(extractor != nullptr, "NfeCreate");
  // A reference into the extractor, which therefore has to stay alive until the settings below are
  // built.
  const NfeParams& params = NfeExtractorOf(extractor.get()).Params;
  fingerbinary::PrintBinary result;
  bench::Check(NSucceeded(fingerbinary::ComputePrintBinary(gray.data, static_cast<NUInt>(gray.cols),
                                                           static_cast<NUInt>(gray.rows),
                                                           NfeExtractorOf(extractor.get()),
                                                           nfe::KernelSetKind::kLong, &result)),
               "ComputePrintBinary");
  auto print = std::make_shared<Print>();
  print->normalised = MatOf(result.fields.normalised, gray);
  print->orientations = MatOf(result.fields.orientations, gray);
  // The coherences are only the input of the level computation here; the finished level map
  // replaces them further down.
  print->levels = MatOf(result.fields.coherences, gray);
  const WorkImage image(print->normalised);
  const WorkImage orientations(print->orientations);
  const WorkImage levels(print->levels);
  const nfe::FilteringLevelSettings settings{params.FilteringOrientsWindow,        params.FilteringMaxCoherence,
                                             params.FilteringMinCoherence,         params.FilteringNecessaryIterations,
                                             params.FilteringAdditionalIterations, params.BadAreaSPDistance,
                                             params.UseOldOrients != 0};
  const NFRecord none{};
  bench::Check(NSucceeded(nfe::NfeFilteringLevels(image.image, orientations.image, levels.image, none, settings)),
               "NfeFilteringLevels");
  // NfeFilteringLevels leaves the map in the work image that held the coherences, so it is read
  // back from there. Going through Row(y) avoids any assumption about the spacing of the work
  // image's rows.
  print->levels = cv::Mat(gray.size(), CV_8U);
  for (int y = 0; y < gray.rows; ++y) std::copy_n(levels.image.Row(y), gray.cols, print->levels.ptr<uchar>(y));
  print->binary = MatOf(result.binary, gray);
  return print;
}

double PixelsOf(const Print& print) { return double(print.normalised.cols) * print.normalised.rows; }

// The peer's kernels: each long row as a 13 x 13 matrix normalised to 1.
std::vector<cv::Mat> PeerKernels() {
  std::vector<cv::Mat> kernels;
  const int reach = nfe::kLongKernelReach;
  for (const nfe::LongKernelRow& row : nfe::kLongKernels) {
    // The centre sits at (reach, reach): with a reach of 6 the matrix is 13 x 13 and its centre is
    // cell (6, 6).
    cv::Mat kernel = cv::Mat::zeros(2 * reach + 1, 2 * reach + 1, CV_32F);
    // The cast comes before the division, because an integer quotient would drop the fraction that
    // makes up the weight.
    kernel.at<float>(reach, reach) = static_cast<float>(row.centre) / nfe::kLongKernelSum;
    // The table lists one half of each kernel and the other half is its mirror image through the
    // centre. A tap with dy 1 and dx 2 fills row 7, column 8 and row 5, column 4. This symmetry
    // also means that filter2D, which correlates rather than convolves, gives the same result
    // either way.
    for (NInt i = 0; i < row.count; ++i) {
      const float weight = static_cast<float>(row.taps[i].weight) / nfe::kLongKernelSum;
      kernel.at<float>(reach + row.taps[i].dy, reach + row.taps[i].dx) = weight;
      kernel.at<float>(reach - row.taps[i].dy, reach - row.taps[i].dx) = weight;
    }
    kernels.push_back(kernel);
  }
  return kernels;
}

// One peer pass: every pixel whose level exceeds pass takes the filtered
// value of its own orientation.
void PeerPass(const std::vector<cv::Mat>& kernels, const cv::Mat& orientations, const cv::Mat& levels, int pass,
              cv::Mat& image, std::vector<cv::Mat>& responses) {
  // All responses are computed before the first pixel of the image is overwritten, so every pixel
  // is filtered from the values the image had at the start of the pass. Merging this loop with the
  // next one would mix old and new values.
  for (std::size_t o = 0; o < kernels.size(); ++o) cv::filter2D(image, responses[o], CV_8U, kernels[o]);
  for (int y = 0; y < image.rows; ++y) {
    const uchar* orientation = orientations.ptr<uchar>(y);
    // An empty level map stands for the single pass: every pixel is replaced and the pass number
    // plays no part.
    const uchar* level = levels.empty() ? nullptr : levels.ptr<uchar>(y);
    uchar* out = image.ptr<uchar>(y);
    for (int x = 0; x < image.cols; ++x) {
      // A pixel of level 3 is replaced in passes 0, 1 and 2 and left alone from pass 3 on; one of
      // level 0 is never touched.
      if (level != nullptr && (level[x] & 7) <= pass) continue;
      // Dropping bit 7 keeps the index within the 128 responses. A pixel outside the usable area
      // is still filtered, by its low bits: 200 picks response 72.
      out[x] = responses[orientation[x] & 127].ptr<uchar>(y)[x];
    }
  }
}

void OursSinglePass(benchmark::State& state, std::shared_ptr<Print> print) {
  const WorkImage image(print->normalised);
  const WorkImage orientations(print->orientations);
  for (auto _ : state) {
    // The filter works in place, so without the refill each iteration would filter the previous
    // result again. The copy is timed, as is the peer's copyTo.
    image.Fill(print->normalised);
    bench::Check(NSucceeded(nfe::NfeOrientedFilter(orientations.image, image.image, nfe::KernelSetKind::kLong)),
                 "NfeOrientedFilter");
  }
  bench::CountPixels(state, PixelsOf(*print));
}

void PeerSinglePass(benchmark::State& state, std::shared_ptr<Print> print) {
  const std::vector<cv::Mat> kernels = PeerKernels();
  std::vector<cv::Mat> responses(kernels.size());
  // Each response needs a buffer of its own; copies of one cv::Mat would share their pixels, and
  // every filter2D call would overwrite the one before.
  for (auto& response : responses) response = cv::Mat(print->normalised.size(), CV_8U);
  cv::Mat image = print->normalised.clone();
  for (auto _ : state) {
    print->normalised.copyTo(image);
    PeerPass(kernels, print->orientations, cv::Mat(), 0, image, responses);
  }
  bench::CountPixels(state, PixelsOf(*print));
}

void OursAdaptive(benchmark::State& state, std::shared_ptr<Print> print) {
  const WorkImage image(print->normalised);
  const WorkImage orientations(print->orientations);
  const WorkImage levels(print->levels);
  for (auto _ : state) {
    image.Fill(print->normalised);
    // The level map is restored along with the image, so that each iteration starts from the same
    // levels whatever the filter does to them. The peer only reads its map and needs no copy.
    levels.Fill(print->levels);
    bench::Check(NSucceeded(nfe::NfeAdaptiveFilter(image.image, orientations.image, levels.image)),
                 "NfeAdaptiveFilter");
  }
  bench::CountPixels(state, PixelsOf(*print));
}

void PeerAdaptive(benchmark::State& state, std::shared_ptr<Print> print) {
  const std::vector<cv::Mat> kernels = PeerKernels();
  std::vector<cv::Mat> responses(kernels.size());
  for (auto& response : responses) response = cv::Mat(print->normalised.size(), CV_8U);
  cv::Mat image = print->normalised.clone();
  double most = 0.0;
  // The mask comes before the maximum, since higher bits would otherwise inflate the number of
  // passes. Three bits allow at most 7.
  cv::Mat lowBits = print->levels & 7;
  cv::minMaxLoc(lowBits, nullptr, &most);
  for (auto _ : state) {
    print->normalised.copyTo(image);
    // Each pass filters the output of the one before. With a highest level of 2, pass 0 replaces
    // the pixels of levels 1 and 2, and pass 1 those of level 2 alone; with a highest level of 0
    // only the copy remains.
    for (int pass = 0; pass < static_cast<int>(most); ++pass) {
      PeerPass(kernels, print->orientations, print->levels, pass, image, responses);
    }
  }
  bench::CountPixels(state, PixelsOf(*print));
}

void OursBinarize(benchmark::State& state, std::shared_ptr<Print> print, int halfWidth) {
  const WorkImage image(print->normalised);
  for (auto _ : state) {
    // Binarisation overwrites its input, hence the refill. The peer writes to a separate matrix
    // and does without one.
    image.Fill(print->normalised);
    bench::Check(NSucceeded(nfe::NfeBinarize(image.image, halfWidth)), "NfeBinarize");
  }
  bench::CountPixels(state, PixelsOf(*print));
}

void PeerBinarize(benchmark::State& state, std::shared_ptr<Print> print, int halfWidth) {
  cv::Mat mean(print->normalised.size(), CV_8U);
  cv::Mat out(print->normalised.size(), CV_8U);
  const cv::Size window(2 * halfWidth + 1, 2 * halfWidth + 1);
  for (auto _ : state) {
    cv::blur(print->normalised, mean, window);
    // The result is 255 where the pixel is at least the rounded mean and 0 elsewhere: with a mean
    // of 120, a pixel of 120 becomes 255 and one of 119 becomes 0.
    cv::compare(print->normalised, mean, out, cv::CMP_GE);
  }
  bench::CountPixels(state, PixelsOf(*print));
}

void OursRidgeDensity(benchmark::State& state, std::shared_ptr<Print> print, int halfWidth) {
  const WorkImage density(print->binary);
  const WorkImage orientations(print->orientations);
  for (auto _ : state) {
    // The image goes in as the binary print and comes back as the density, so it has to be
    // restored each time.
    density.Fill(print->binary);
    bench::Check(NSucceeded(nfe::NfeRidgeDensity(density.image, orientations.image, halfWidth)),
                 "NfeRidgeDensity");
  }
  bench::CountPixels(state, PixelsOf(*print));
}

// The same counts: usable pixels, and those whose 3 x 3 neighbourhood is
// mixed (its minimum and maximum differ), window-summed and divided.
void PeerRidgeDensity(benchmark::State& state, std::shared_ptr<Print> print, int halfWidth) {
  // The OpenCV calls allocate these in the first iteration and reuse them afterwards, because
  // sizes and types stay the same.
  cv::Mat usable, low, high, mixed, edges, n, e, g;
  const cv::Size window(2 * halfWidth + 1, 2 * halfWidth + 1);
  const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
  for (auto _ : state) {
    // Orientations below 128 have bit 7 clear, so the mask is 255 on usable pixels and 0 on the
    // others.
    cv::compare(print->orientations, 128, usable, cv::CMP_LT);
    cv::erode(print->binary, low, square);
    cv::dilate(print->binary, high, square);
    cv::compare(low, high, mixed, cv::CMP_NE);
    cv::bitwise_and(mixed, usable, edges);
    // The false asks for plain sums instead of means. They need a wide type: a full 65 x 65 window
    // of 255s adds up to 1077375.
    cv::boxFilter(usable, n, CV_32F, window, cv::Point(-1, -1), false);
    cv::boxFilter(edges, e, CV_32F, window, cv::Point(-1, -1), false);
    // Both sums carry the same factor of 255, which cancels out, and the scale maps the ratio to 0
    // .. 255. With 6 mixed pixels among 24 usable ones the result is 63.75, stored as 64.
    cv::divide(e, n, g, 255.0, CV_8U);
  }
  bench::CountPixels(state, PixelsOf(*print));
}

// The names given to Compare have to be spelled exactly as registered: the base Binarize/w8 yields
// Binarize/w8/ours and Binarize/w8/opencv.
template <typename Ours, typename Peer>
void RegisterPair(bench::PeerRatioReporter& reporter, const std::string& base, Ours ours, Peer peer,
                  const std::string& title) {
  benchmark::RegisterBenchmark((base + "/ours").c_str(), ours);
  benchmark::RegisterBenchmark((base + "/opencv").c_str(), peer);
  reporter.Compare({base + " (" + title + ")", base + "/ours", base + "/opencv"});
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  const char* path = GLIMRA_SHARED_DATA_DIR "/formats/wsq/fp-1.png";
  if (!std::filesystem::exists(path)) {
    std::fprintf(stderr, "%s not found: nothing to measure\n", path);
    return;
  }
  // The print is prepared once, outside all timing. The lambdas capture the pointer by value,
  // which keeps the print alive after this function has returned and the benchmarks run.
  const std::shared_ptr<Print> print = LoadPrint(path);
  RegisterPair(
      reporter, "OrientedFilter/long", [=](benchmark::State& state) { OursSinglePass(state, print); },
      [=](benchmark::State& state) { PeerSinglePass(state, print); }, "128 x filter2D, per-pixel pick");
  RegisterPair(
      reporter, "AdaptiveFilter/long", [=](benchmark::State& state) { OursAdaptive(state, print); },
      [=](benchmark::State& state) { PeerAdaptive(state, print); }, "128 x filter2D per level pass");
  for (const int w : kHalfWidths) {
    const std::string suffix = "/w" + std::to_string(w);
    RegisterPair(
        reporter, "Binarize" + suffix, [=](benchmark::State& state) { OursBinarize(state, print, w); },
        [=](benchmark::State& state) { PeerBinarize(state, print, w); }, "blur, compare");
    RegisterPair(
        reporter, "RidgeDensity" + suffix, [=](benchmark::State& state) { OursRidgeDensity(state, print, w); },
        [=](benchmark::State& state) { PeerRidgeDensity(state, print, w); }, "erode, dilate, boxFilter, divide");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Keeps OpenCV to one thread, and has to come before any benchmark runs.
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
