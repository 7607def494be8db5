// Throughput of the capturer's frame processing, single-threaded: a grabbed
// bottom-up 24-bit DIB frame turned into a new top-down RGB frame record with
// its image, as every camera frame is, at 640 x 480 and 1280 x 720. OpenCV
// does the same conversion as cvtColor(COLOR_BGR2RGB) and a vertical flip
// into preallocated matrices; a memcpy of the frame is the floor. Our side
// allocates its frame buffer and image per frame, as the record owns them;
// the scalar row kernel runs beside the SSE2 one.
#include <cstdint>
#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "capture/DibFrames.h"
#include "frames/FrameConversion.h"
#include "frames/FrameImageData.h"
#include "frames/RgbRows.h"
#include "support/PeerComparison.h"

namespace {

using capture::FrameImageData;

struct Size {
  std::uint16_t width;
  std::uint16_t height;
};

constexpr Size kSizes[] = {{640, 480}, {1280, 720}};

// A grabbed frame over a patterned DIB, as a grabber describes its sample.
class GrabbedFrame {
 public:
  explicit GrabbedFrame(Size size)
      : size_(size), pixels_(std::size_t{capturetest::DibStride(size.width)} * size.height) {
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : pixels_) {
      state = state * 1103515245u + 12345u;
      byte = static_cast<std::uint8_t>(state >> 16);
    }
    record_.SetData(pixels_.data());
    record_.SetDataSize(static_cast<std::int32_t>(pixels_.size()));
    record_.SetFormat(capturetest::DibFormat(size.width, size.height, true, 3937), 0);
    record_.SetFormatCount(1);
  }

  FrameImageData& Record() { return record_; }
  std::vector<std::uint8_t>& Pixels() { return pixels_; }
  Size GetSize() const { return size_; }

 private:
  Size size_;
  std::vector<std::uint8_t> pixels_;
  FrameImageData record_;
};

void Ours(benchmark::State& state, Size size, capture::SwapRowKernel kernel) {
  GrabbedFrame frame(size);
  for (auto _ : state) {
    FrameImageData copy;
    bench::Check(!capture::ConvertFrame(copy, frame.Record(), kernel), "ConvertFrame");
    benchmark::DoNotOptimize(copy.GetImage());
  }
  bench::CountPixels(state, double(size.width) * size.height);
}

void OpenCv(benchmark::State& state, Size size) {
  GrabbedFrame frame(size);
  const cv::Mat source(size.height, size.width, CV_8UC3, frame.Pixels().data(),
                       capturetest::DibStride(size.width));
  cv::Mat swapped(size.height, size.width, CV_8UC3);
  cv::Mat flipped(size.height, size.width, CV_8UC3);
  for (auto _ : state) {
    cv::cvtColor(source, swapped, cv::COLOR_BGR2RGB);
    cv::flip(swapped, flipped, 0);
    benchmark::DoNotOptimize(flipped.data);
  }
  bench::CountPixels(state, double(size.width) * size.height);
}

void Memcpy(benchmark::State& state, Size size) {
  GrabbedFrame frame(size);
  std::vector<std::uint8_t> copy(frame.Pixels().size());
  for (auto _ : state) {
    std::memcpy(copy.data(), frame.Pixels().data(), copy.size());
    benchmark::DoNotOptimize(copy.data());
  }
  bench::CountPixels(state, double(size.width) * size.height);
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  for (const Size size : kSizes) {
    const std::string suffix = std::to_string(size.width) + "x" + std::to_string(size.height);
    const std::string ours = "ProcessFrame/ours/" + suffix;
    const std::string scalar = "ProcessFrame/ours-scalar/" + suffix;
    const std::string peer = "ProcessFrame/opencv/" + suffix;
    const std::string floor = "ProcessFrame/memcpy/" + suffix;
    benchmark::RegisterBenchmark(ours.c_str(), Ours, size, capture::SwapRedBlueRowSse2);
    benchmark::RegisterBenchmark(scalar.c_str(), Ours, size, capture::SwapRedBlueRowScalar);
    benchmark::RegisterBenchmark(peer.c_str(), OpenCv, size);
    benchmark::RegisterBenchmark(floor.c_str(), Memcpy, size);
    const std::string title = "bottom-up BGR DIB to top-down RGB image (" + suffix + ")";
    reporter.Compare({title + ", cv::cvtColor + cv::flip", ours, peer,
                      "ours allocates the frame's buffer and image per frame"});
    reporter.Compare({title + ", scalar rows", scalar, peer});
    reporter.Compare({title + ", against memcpy", ours, floor});
  }
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
