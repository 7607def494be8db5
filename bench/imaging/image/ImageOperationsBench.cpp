// Throughput of the image operations, single-threaded: in-place mirrors and
// the quarter turn of full-HD frames of 8-bit and 1-bit gray, the camera
// road (a 640 x 480 RGB frame turned into the 8-bit gray image the face
// extractor reads), and setting single pixels. OpenCV does the same work on
// the same pixels in the same run where it can: it has no 1-bit images, so
// the 1-bit runs report their rate without a ratio. Setting a pixel of an
// indexed image searches its palette; it is set against the same call on an
// RGB image.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <utility>

#include "rasterlib/ImageLayout.h"
#include "NImageOperations.h"
#include "support/PeerComparison.h"

namespace {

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
  // The same pixels as an OpenCV matrix of the given element type.
  cv::Mat Mat(int type) const {
    const NImage& image = nraster::ImageOf(handle_);
    return cv::Mat(static_cast<int>(image.height), static_cast<int>(image.width), type,
                   image.planes[0], image.stride);
  }

 private:
  HNImage handle_ = nullptr;
};

struct FrameSize {
  NUInt width;
  NUInt height;
  double Pixels() const { return static_cast<double>(width) * height; }
};

constexpr FrameSize kFullHd = {1920, 1080};
constexpr FrameSize kCamera = {640, 480};

void OursInPlace(benchmark::State& state, NPixelFormat pixelFormat, NResult (*flip)(HNImage)) {
  const PatternImage image(pixelFormat, kFullHd.width, kFullHd.height);
  for (auto _ : state) {
    Check(flip(image.handle()));
    benchmark::ClobberMemory();
  }
  bench::CountPixels(state, kFullHd.Pixels());
}

void PeerFlip(benchmark::State& state, int flipCode) {
  const PatternImage image(NPF_GRAY8, kFullHd.width, kFullHd.height);
  cv::Mat mat = image.Mat(CV_8UC1);
  for (auto _ : state) {
    cv::flip(mat, mat, flipCode);
    benchmark::ClobberMemory();
  }
  bench::CountPixels(state, kFullHd.Pixels());
}

// An operation that makes a new image from a source image every time.
template <typename Make>
void OursNewImage(benchmark::State& state, NPixelFormat pixelFormat, FrameSize size, Make make) {
  const PatternImage source(pixelFormat, size.width, size.height);
  for (auto _ : state) {
    HNImage made = nullptr;
    Check(make(source.handle(), &made));
    benchmark::DoNotOptimize(made);
    NObjectFree(made);
  }
  bench::CountPixels(state, size.Pixels());
}

// The peer's operation, given a new matrix every time as ours makes a new
// image.
template <typename Make>
void PeerNewMatrix(benchmark::State& state, NPixelFormat pixelFormat, int matType, FrameSize size,
                   Make make) {
  const PatternImage source(pixelFormat, size.width, size.height);
  const cv::Mat mat = source.Mat(matType);
  for (auto _ : state) {
    cv::Mat made;
    make(mat, made);
    benchmark::DoNotOptimize(made.data);
  }
  bench::CountPixels(state, size.Pixels());
}

NResult TurnQuarter(HNImage source, HNImage* pMade) { return NImageRotateFlip(source, 1, pMade); }

NResult MakeGray(HNImage source, HNImage* pMade) {
  return NImageCreateFromImage(NPF_GRAY8, 0, source, pMade);
}

void PeerTurnQuarter(const cv::Mat& source, cv::Mat& made) {
  cv::rotate(source, made, cv::ROTATE_90_CLOCKWISE);
}

void PeerMakeGray(const cv::Mat& source, cv::Mat& made) {
  cv::cvtColor(source, made, cv::COLOR_RGB2GRAY);
}

constexpr std::pair<const char*, NPixelFormat> kFullHdFormats[] = {{"gray8", NPF_GRAY8},
                                                                   {"gray1", NPF_GRAY1}};

// Every pixel of a 256 x 256 image set to colours of a fixed pattern, one
// call each. The indexed image has the default 256-entry colour table.
constexpr std::pair<const char*, NPixelFormat> kPixelSetFormats[] = {{"indexed8", NPF_INDEXED8},
                                                                     {"rgb24", NPF_RGB24}};

void OursSetPixels(benchmark::State& state, NPixelFormat pixelFormat) {
  constexpr NUInt kSide = 256;
  const PatternImage image(pixelFormat, kSide, kSide);
  NByte colours[kSide][3];
  for (NUInt i = 0; i < kSide; ++i) {
    colours[i][0] = static_cast<NByte>(i * 37);
    colours[i][1] = static_cast<NByte>(i * 101 + 7);
    colours[i][2] = static_cast<NByte>(i * 13 + 91);
  }
  for (auto _ : state) {
    for (NUInt y = 0; y < kSide; ++y) {
      for (NUInt x = 0; x < kSide; ++x) {
        Check(NImageSetPixel(image.handle(), x, y, colours[(x + y) % kSide]));
      }
    }
    benchmark::ClobberMemory();
  }
  bench::CountPixels(state, double{kSide} * kSide);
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
    for (const auto& [format, pixelFormat] : kFullHdFormats) {
      const std::string ours = std::string(flip.name) + "/ours/" + format;
      benchmark::RegisterBenchmark(ours.c_str(), OursInPlace, pixelFormat, flip.flip);
      if (pixelFormat == NPF_GRAY8) reporter.Compare({ours + " (1920x1080, cv::flip)", ours, peer});
    }
  }
  const std::string peerTurn = "RotateQuarter/opencv/gray8";
  benchmark::RegisterBenchmark(peerTurn.c_str(), PeerNewMatrix<decltype(&PeerTurnQuarter)>,
                               NPF_GRAY8, CV_8UC1, kFullHd, PeerTurnQuarter);
  for (const auto& [format, pixelFormat] : kFullHdFormats) {
    const std::string ours = std::string("RotateQuarter/ours/") + format;
    benchmark::RegisterBenchmark(ours.c_str(), OursNewImage<decltype(&TurnQuarter)>, pixelFormat,
                                 kFullHd, TurnQuarter);
    if (pixelFormat == NPF_GRAY8) {
      reporter.Compare({ours + " (1920x1080, cv::rotate)", ours, peerTurn});
    }
  }
  for (const auto& [format, pixelFormat] : kPixelSetFormats) {
    benchmark::RegisterBenchmark((std::string("SetPixel/ours/") + format).c_str(), OursSetPixels,
                                 pixelFormat);
  }
  reporter.Compare({"NImageSetPixel on INDEXED8 (256 entries), against RGB24",
                    "SetPixel/ours/indexed8", "SetPixel/ours/rgb24", "both sides are ours"});
  benchmark::RegisterBenchmark("CameraFrameToGray/ours", OursNewImage<decltype(&MakeGray)>,
                               NPF_RGB24, kCamera, MakeGray);
  benchmark::RegisterBenchmark("CameraFrameToGray/opencv", PeerNewMatrix<decltype(&PeerMakeGray)>,
                               NPF_RGB24, CV_8UC3, kCamera, PeerMakeGray);
  reporter.Compare({"CameraFrameToGray (640x480, cv::cvtColor)", "CameraFrameToGray/ours",
                    "CameraFrameToGray/opencv"});
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
