// The integral image of a 640 x 480 frame, as the face detector builds it
// before every scan, against OpenCV's cv::integral on the same pixels in the
// same run: 32-bit sums, single thread, a new output block per call on both
// sides. cv::integral adds no borders, so ours runs without borders for the
// comparison, and once more with the detector's borders of a third of each
// side. The peer runs twice: as it comes, with the widest vector code the
// processor offers, and at the x86-64 baseline that our library keeps to.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "DetectionFrame.h"
#include "face/detect/cascade/IntegralImage.h"
#include "support/OpenCvBaseline.h"
#include "support/PeerComparison.h"

namespace {

constexpr double kFramePixels = double{facebench::kFrameWidth} * facebench::kFrameHeight;

void OursIntegral(benchmark::State& state, NUInt bx, NUInt by) {
  const auto image = facebench::MakeFrameImage(facebench::MakeFramePixels(640480));
  for (auto _ : state) {
    NleIntegralEntry* integral = nullptr;
    if (NFailed(NleComputeIntegralImage(image.get(), bx, by, &integral))) {
      std::fprintf(stderr, "NleComputeIntegralImage failed\n");
      std::abort();
    }
    benchmark::DoNotOptimize(integral);
    NleFreeIntegralImage(integral);
  }
  bench::CountPixels(state, kFramePixels);
}

void PeerIntegral(benchmark::State& state, bool atBaseline) {
  std::optional<bench::OpenCvAtBaseline> baseline;
  if (atBaseline) baseline.emplace();
  std::vector<uint8_t> pixels = facebench::MakeFramePixels(640480);
  const cv::Mat source(facebench::kFrameHeight, facebench::kFrameWidth, CV_8UC1, pixels.data());
  for (auto _ : state) {
    cv::Mat sums;
    cv::integral(source, sums, CV_32S);
    benchmark::DoNotOptimize(sums.data);
  }
  bench::CountPixels(state, kFramePixels);
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  benchmark::RegisterBenchmark("IntegralImage/ours", OursIntegral, 0, 0);
  benchmark::RegisterBenchmark("IntegralImage/opencv", PeerIntegral, false);
  benchmark::RegisterBenchmark("IntegralImage/opencv/baseline", PeerIntegral, true);
  const auto bx = static_cast<NUInt>(std::floor(0.33 * facebench::kFrameWidth + 0.5));
  const auto by = static_cast<NUInt>(std::floor(0.33 * facebench::kFrameHeight + 0.5));
  benchmark::RegisterBenchmark("IntegralImage/ours/detector_borders", OursIntegral, bx, by);
  reporter.Compare({"IntegralImage (640x480, cv::integral)", "IntegralImage/ours",
                    "IntegralImage/opencv", "peer: its run-time choice of vector code"});
  reporter.Compare({"IntegralImage (640x480, cv::integral at SSE2)", "IntegralImage/ours",
                    "IntegralImage/opencv/baseline", "peer: the x86-64 baseline, as ours"});
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
