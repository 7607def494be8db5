// Throughput of the image operations, single-threaded: in-place mirrors and
// the quarter turn of full-HD frames of 8-bit and 1-bit gray, and the camera
// road (a 640 x 480 RGB frame turned into the 8-bit gray image the face
// extractor reads). OpenCV does the same work on the same pixels in the same
// run; it has no 1-bit images, so the 1-bit runs are set against its 8-bit
// runs of the same frame size.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "ImageLayout.h"
#include "NImageOperations.h"
#include "PeerComparison.h"

namespace {

constexpr NUInt kFrameWidth = 1920;
constexpr NUInt kFrameHeight = 1080;
constexpr NUInt kCameraWidth = 640;
constexpr NUInt kCameraHeight = 480;

void Check(NResult result) {
  if (NFailed(result)) {
    std::fprintf(stderr, "image operation failed: %d\n", result);
    std::abort();
  }
}

// An image of the format filled with a fixed pattern; freed at scope end.
class PatternImage {
 public:
  PatternImage(NPixelFormat pixelFormat, NUInt width, NUInt height) {
    Check(NImageCreate(pixelFormat, width, height, 0, 0, 0, &handle_));
    const NImage& image = nraster::ImageOf(handle_);
    auto* bytes = static_cast<NByte*>(image.planes[0]);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < std::size_t{image.stride} * image.height; ++i) {
      state = state * 1103515245u + 12345u;
      bytes[i] = static_cast<NByte>(state >> 16);
    }
  }
  PatternImage(const PatternImage&) = delete;
  PatternImage& operator=(const PatternImage&) = delete;
  ~PatternImage() { NObjectFree(handle_); }

  HNImage handle() const { return handle_; }
  // The same pixels as an OpenCV matrix of one 8-bit channel per pixel.
  cv::Mat Mat(int type) const {
    const NImage& image = nraster::ImageOf(handle_);
    return cv::Mat(static_cast<int>(image.height), static_cast<int>(image.width), type,
                   image.planes[0], image.stride);
  }

 private:
  HNImage handle_ = nullptr;
};

void OursInPlace(benchmark::State& state, NPixelFormat pixelFormat, NResult (*flip)(HNImage)) {
  const PatternImage image(pixelFormat, kFrameWidth, kFrameHeight);
  for (auto _ : state) {
    Check(flip(image.handle()));
    benchmark::ClobberMemory();
  }
  bench::CountPixels(state, double{kFrameWidth} * kFrameHeight);
}

// Our rotate-flip hands out a new image, so OpenCV's turn gets a new matrix
// each time too.
void OursRotate(benchmark::State& state, NPixelFormat pixelFormat) {
  const PatternImage image(pixelFormat, kFrameWidth, kFrameHeight);
  for (auto _ : state) {
    HNImage turned = nullptr;
    Check(NImageRotateFlip(image.handle(), 1, &turned));
    benchmark::DoNotOptimize(turned);
    NObjectFree(turned);
  }
  bench::CountPixels(state, double{kFrameWidth} * kFrameHeight);
}

void PeerFlip(benchmark::State& state, int flipCode) {
  const PatternImage image(NPF_GRAY8, kFrameWidth, kFrameHeight);
  cv::Mat mat = image.Mat(CV_8UC1);
  for (auto _ : state) {
    cv::flip(mat, mat, flipCode);
    benchmark::ClobberMemory();
  }
  bench::CountPixels(state, double{kFrameWidth} * kFrameHeight);
}

void PeerRotate(benchmark::State& state) {
  const PatternImage image(NPF_GRAY8, kFrameWidth, kFrameHeight);
  const cv::Mat mat = image.Mat(CV_8UC1);
  for (auto _ : state) {
    cv::Mat turned;
    cv::rotate(mat, turned, cv::ROTATE_90_CLOCKWISE);
    benchmark::DoNotOptimize(turned.data);
  }
  bench::CountPixels(state, double{kFrameWidth} * kFrameHeight);
}

void OursCameraFrameToGray(benchmark::State& state) {
  const PatternImage frame(NPF_RGB24, kCameraWidth, kCameraHeight);
  for (auto _ : state) {
    HNImage gray = nullptr;
    Check(NImageCreateFromImage(NPF_GRAY8, 0, frame.handle(), &gray));
    benchmark::DoNotOptimize(gray);
    NObjectFree(gray);
  }
  bench::CountPixels(state, double{kCameraWidth} * kCameraHeight);
}

void PeerCameraFrameToGray(benchmark::State& state) {
  const PatternImage frame(NPF_RGB24, kCameraWidth, kCameraHeight);
  const cv::Mat mat = frame.Mat(CV_8UC3);
  for (auto _ : state) {
    cv::Mat gray;
    cv::cvtColor(mat, gray, cv::COLOR_RGB2GRAY);
    benchmark::DoNotOptimize(gray.data);
  }
  bench::CountPixels(state, double{kCameraWidth} * kCameraHeight);
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  const struct {
    const char* name;
    NResult (*flip)(HNImage);
    int flipCode;
  } flips[] = {{"FlipHorizontally", NImageFlipHorizontally, 1},
               {"FlipVertically", NImageFlipVertically, 0}};
  for (const auto& flip : flips) {
    const std::string peer = std::string(flip.name) + "/opencv/gray8";
    benchmark::RegisterBenchmark(peer.c_str(), PeerFlip, flip.flipCode);
    for (const auto& [format, pixelFormat] :
         {std::pair{"gray8", NPF_GRAY8}, {"gray1", NPF_GRAY1}}) {
      const std::string ours = std::string(flip.name) + "/ours/" + format;
      benchmark::RegisterBenchmark(ours.c_str(), OursInPlace, pixelFormat, flip.flip);
      reporter.Compare({ours + " (1920x1080, cv::flip)", ours, peer});
    }
  }
  benchmark::RegisterBenchmark("RotateQuarter/opencv/gray8", PeerRotate);
  for (const auto& [format, pixelFormat] : {std::pair{"gray8", NPF_GRAY8}, {"gray1", NPF_GRAY1}}) {
    const std::string ours = std::string("RotateQuarter/ours/") + format;
    benchmark::RegisterBenchmark(ours.c_str(), OursRotate, pixelFormat);
    reporter.Compare({ours + " (1920x1080, cv::rotate)", ours, "RotateQuarter/opencv/gray8"});
  }
  benchmark::RegisterBenchmark("CameraFrameToGray/ours", OursCameraFrameToGray);
  benchmark::RegisterBenchmark("CameraFrameToGray/opencv", PeerCameraFrameToGray);
  reporter.Compare({"CameraFrameToGray (640x480, cv::cvtColor)", "CameraFrameToGray/ours",
                    "CameraFrameToGray/opencv"});
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  bench::PeerRatioReporter reporter;
  RegisterBenchmarks(reporter);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
