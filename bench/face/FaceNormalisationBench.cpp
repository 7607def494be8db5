// Normalising one face: the warp of a 640 x 480 frame into the 151 x 151
// frame, the frontal variant against cv::warpAffine with the same similarity
// transform (bilinear, zeros outside, the target allocated once on both
// sides) and a turned variant, which has no peer; then the photometric
// normalisation of the face with the default settings and its single
// steps, the local normalisation against the same formula over
// cv::boxFilter and cv::sqrBoxFilter window sums. Single thread.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <vector>

#include "FaceCrop.h"
#include "face/normalise/GeometricNormalisation.h"
#include "face/normalise/PhotometricNormalisation.h"
#include "support/OpenCvBaseline.h"
#include "support/PeerComparison.h"

namespace {

constexpr double kFacePixels = double{facebench::kFaceSide} * facebench::kFaceSide;
// 71 pixels across and 12 down, so the eyes are about 72.0 pixels apart on a line tilted by about
// 9.6 degrees: the warp has to scale and rotate.
constexpr NlePoint kFirstEye{300, 220};
constexpr NlePoint kSecondEye{371, 232};

// Aborts on a failed call, so that no loop goes on timing calls that do nothing.
void Check(NResult result, const char* what) {
  if (NFailed(result)) {
    std::fprintf(stderr, "%s failed\n", what);
    std::abort();
  }
}

// Takes degrees to keep the registrations readable and converts them once, before the loop; 15
// becomes about 0.262 radians.
void OursWarp(benchmark::State& state, double yawDegrees) {
  const auto frame = facebench::MakeFrameImage(facebench::MakeFramePixels(640480));
  const auto face = facebench::MakeFaceImage(std::vector<uint8_t>(kFacePixels));
  const double yaw = yawDegrees * std::numbers::pi / 180;
  for (auto _ : state) {
    Check(NleNormalizeGeometry(&kFirstEye, &kSecondEye, frame.get(), face.get(), yaw, 0),
          "NleNormalizeGeometry");
    benchmark::DoNotOptimize(face.get());
  }
  bench::CountPixels(state, kFacePixels);
}

// The target-to-source map of the frontal variant: the first eye from
// (37, 37), scaled by the eye distance over 75 and turned by the eye line.
void PeerWarp(benchmark::State& state, bool atBaseline) {
  // The optional creates the baseline object only when asked, and keeps it alive until the
  // function returns, so it spans the whole timed loop.
  std::optional<bench::OpenCvAtBaseline> baseline;
  if (atBaseline) baseline.emplace();
  // The cv::Mat below only wraps this memory, so the vector must outlive it.
  std::vector<uint8_t> pixels = facebench::MakeFramePixels(640480);
  const cv::Mat frame(facebench::kFrameHeight, facebench::kFrameWidth, CV_8UC1, pixels.data());
  const double dx = kSecondEye.X - kFirstEye.X, dy = kSecondEye.Y - kFirstEye.Y;
  // k is source pixels per target pixel, here 72.0 / 75 = 0.96. That makes a = 71 / 75 and b = 12
  // / 75.
  const double k = std::hypot(dx, dy) / 75, phi = std::atan2(dy, dx);
  const double a = k * std::cos(phi), b = k * std::sin(phi);
  // The offsets send target (37, 37) to the first eye. Target (112, 37), 75 pixels to the right,
  // then lands on (300 + 75a, 220 + 75b) = (371, 232), the second eye.
  const cv::Matx23d map(a, -b, kFirstEye.X - a * 37 + b * 37, b, a, kFirstEye.Y - b * 37 - a * 37);
  cv::Mat face(facebench::kFaceSide, facebench::kFaceSide, CV_8UC1);
  for (auto _ : state) {
    // WARP_INVERSE_MAP says that the matrix already leads from target to source; without it OpenCV
    // would invert the matrix first.
    cv::warpAffine(frame, face, map, face.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                   cv::BORDER_CONSTANT, 0);
    benchmark::DoNotOptimize(face.data);
  }
  bench::CountPixels(state, kFacePixels);
}

void OursPhotometric(benchmark::State& state) {
  const auto source = facebench::MakeFaceImage(facebench::MakeFacePixels(151));
  const auto target = facebench::MakeFaceImage(std::vector<uint8_t>(kFacePixels));
  NleExtractParams params{};
  // All three normalisations are on and summed, with the radius of 4 that OursStep passes to the
  // single steps.
  params.UsePhnSqiWithGlobalHistEq = params.UsePhnLocalHistEq = params.UsePhnLocalNormalization = 1;
  params.SumPhotometricNormalizations = 1;
  params.PhnSqiBlurRadius = params.PhnLocalHistEqRadius = params.PhnLocalNormalizationRadius = 4;
  for (auto _ : state) {
    Check(NleNormalizePhotometric(source.get(), &params, target.get()), "NleNormalizePhotometric");
    benchmark::DoNotOptimize(target.get());
  }
  bench::CountPixels(state, kFacePixels);
}

using Step = NResult (*)(NUInt, NUInt, NByte*, NByte*, NInt);

// One loop for every step that fits the Step signature; the final 4 is the radius.
void OursStep(benchmark::State& state, Step step) {
  std::vector<uint8_t> source = facebench::MakeFacePixels(151);
  std::vector<uint8_t> target(source.size());
  for (auto _ : state) {
    Check(step(facebench::kFaceSide, facebench::kFaceSide, source.data(), target.data(), 4),
          "the photometric step");
    benchmark::DoNotOptimize(target.data());
  }
  bench::CountPixels(state, kFacePixels);
}

// Adapts the contrast stretch, which has no radius, to the Step signature by dropping the last
// argument.
NResult Stretch(NUInt width, NUInt height, NByte* source, NByte* target, NInt) {
  return NlePhnStretchContrast(width, height, source, target);
}

// The local normalisation from OpenCV's window sums (zeros outside the
// image, with the pixel counts of the cut windows made once).
void PeerLocalNormalisation(benchmark::State& state) {
  std::vector<uint8_t> pixels = facebench::MakeFacePixels(151);
  const cv::Mat source(facebench::kFaceSide, facebench::kFaceSide, CV_8UC1, pixels.data());
  // A radius of 4 on either side of the pixel gives 2 * 4 + 1 = 9, the window of the "ours" run.
  const cv::Size window(9, 9);
  cv::Mat counts, sums, squares;
  // Summing an image of ones with zeros outside counts the pixels of each window that lie inside
  // the face: 81 in the middle, 45 at an edge, 25 in a corner. The false asks for sums instead of
  // averages.
  cv::boxFilter(cv::Mat::ones(source.size(), CV_64F), counts, CV_64F, window, cv::Point(-1, -1),
                false, cv::BORDER_CONSTANT);
  cv::Mat target(source.size(), CV_8UC1);
  for (auto _ : state) {
    cv::boxFilter(source, sums, CV_64F, window, cv::Point(-1, -1), false, cv::BORDER_CONSTANT);
    cv::sqrBoxFilter(source, squares, CV_64F, window, cv::Point(-1, -1), false, cv::BORDER_CONSTANT);
    for (int y = 0; y < source.rows; ++y) {
      for (int x = 0; x < source.cols; ++x) {
        const double n = counts.at<double>(y, x), mean = sums.at<double>(y, x) / n;
        const double variance = squares.at<double>(y, x) / n - mean * mean;
        // Rounding can push the variance of a flat window slightly below zero, which std::sqrt
        // would turn into a NaN.
        const double deviation = variance > 0 ? std::sqrt(variance) : 0;
        // A flat window gives mid-gray 128 and avoids a division by zero. Otherwise, with a
        // deviation of 8 the gain is sqrt(128 / 8) = 4: a pixel 10 above the mean becomes 168, and
        // one 40 above reaches 288 and is clamped to 255. Truncation comes before the 128 is
        // added, so it goes towards mid-gray: -2.7 gives 126, not 125.
        target.at<uint8_t>(y, x) =
            deviation == 0 ? 128
                           : static_cast<uint8_t>(std::clamp(
                                 std::trunc(std::sqrt(128 / deviation) * (source.at<uint8_t>(y, x) - mean)) + 128,
                                 0.0, 255.0));
      }
    }
    benchmark::DoNotOptimize(target.data);
  }
  bench::CountPixels(state, kFacePixels);
}

// Compare finds its runs by these names, so they must match exactly. The turned warp, the whole
// photometric chain and the stretch, sqi and lhe steps have no peer and are only timed.
void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  benchmark::RegisterBenchmark("Warp/frontal/ours", OursWarp, 0.0);
  benchmark::RegisterBenchmark("Warp/frontal/opencv", PeerWarp, false);
  benchmark::RegisterBenchmark("Warp/frontal/opencv/baseline", PeerWarp, true);
  benchmark::RegisterBenchmark("Warp/yaw15/ours", OursWarp, 15.0);
  benchmark::RegisterBenchmark("Photometric/ours", OursPhotometric);
  benchmark::RegisterBenchmark("Photometric/stretch/ours", OursStep, Stretch);
  benchmark::RegisterBenchmark("Photometric/sqi/ours", OursStep, NlePhnSqiGlobalHistEq);
  benchmark::RegisterBenchmark("Photometric/lhe/ours", OursStep, NlePhnLocalHistEq);
  benchmark::RegisterBenchmark("Photometric/ln/ours", OursStep, NlePhnLocalNormalization);
  benchmark::RegisterBenchmark("Photometric/ln/opencv", PeerLocalNormalisation);
  reporter.Compare({"Frontal warp (cv::warpAffine)", "Warp/frontal/ours", "Warp/frontal/opencv",
                    "peer: its run-time choice of vector code"});
  reporter.Compare({"Frontal warp (cv::warpAffine at SSE2)", "Warp/frontal/ours",
                    "Warp/frontal/opencv/baseline", "peer: the x86-64 baseline, as ours"});
  reporter.Compare({"Local normalisation (cv::boxFilter sums)", "Photometric/ln/ours",
                    "Photometric/ln/opencv"});
}

}  // namespace

int main(int argc, char** argv) {
  // Keeps OpenCV to one thread; set before any benchmark runs.
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
