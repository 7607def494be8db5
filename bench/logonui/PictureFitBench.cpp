// A camera picture fitted into a picture box, as the picture box repaints
// it: a 640 x 480 32-bit picture scaled by nearest pixels into a 320 x 240
// box and into the 79 x 106 box of a face list, against OpenCV's cv::resize
// with INTER_NEAREST on the same pixels in the same run (single thread,
// output allocated once on both sides).
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <vector>

#include "controls/input/DrawBitmapFit.h"
#include "logonui/BenchCanvas.h"
#include "platform/GdiDrawing.h"
#include "platform/WinGdi.h"
#include "support/PeerComparison.h"

namespace {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

// A picture with detail in every pixel, so no side can skip work.
void FillPicture(void* bits) {
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int i = 0; i < kPictureWidth * kPictureHeight; ++i) {
    pixels[i] = static_cast<std::uint32_t>(i) * 2654435761u;
  }
}

// The size DrawBitmapFit gives the picture in a box.
cv::Size FittedSize(int boxWidth, int boxHeight) {
  const float scale = std::min(static_cast<float>(boxWidth) / kPictureWidth,
                               static_cast<float>(boxHeight) / kPictureHeight);
  return {static_cast<int>(kPictureWidth * scale), static_cast<int>(kPictureHeight * scale)};
}

void OursFit(benchmark::State& state, int boxWidth, int boxHeight) {
  bench::Canvas picture(kPictureWidth, kPictureHeight);
  FillPicture(picture.bits);
  bench::Canvas box(boxWidth, boxHeight);
  const HGDIOBJ previous = SelectObject(box.dc, box.bitmap);
  for (auto _ : state) {
    zandrel::DrawBitmapFit(picture.bitmap, box.dc, 0, 0, boxWidth, boxHeight);
    benchmark::DoNotOptimize(box.bits);
  }
  SelectObject(box.dc, previous);
  const cv::Size fitted = FittedSize(boxWidth, boxHeight);
  bench::CountPixels(state, double{1} * fitted.width * fitted.height);
}

void PeerFit(benchmark::State& state, int boxWidth, int boxHeight) {
  std::vector<std::uint32_t> pixels(kPictureWidth * kPictureHeight);
  FillPicture(pixels.data());
  const cv::Mat source(kPictureHeight, kPictureWidth, CV_8UC4, pixels.data());
  const cv::Size fitted = FittedSize(boxWidth, boxHeight);
  cv::Mat box(boxHeight, boxWidth, CV_8UC4);
  cv::Mat target = box(cv::Rect(0, 0, fitted.width, fitted.height));
  for (auto _ : state) {
    cv::resize(source, target, fitted, 0, 0, cv::INTER_NEAREST);
    benchmark::DoNotOptimize(target.data);
  }
  bench::CountPixels(state, double{1} * fitted.width * fitted.height);
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  benchmark::RegisterBenchmark("PictureFit/ours/320x240", OursFit, 320, 240);
  benchmark::RegisterBenchmark("PictureFit/opencv/320x240", PeerFit, 320, 240);
  benchmark::RegisterBenchmark("PictureFit/ours/79x106", OursFit, 79, 106);
  benchmark::RegisterBenchmark("PictureFit/opencv/79x106", PeerFit, 79, 106);
  reporter.Compare({"PictureFit 640x480 into 320x240 (cv::resize nearest)",
                    "PictureFit/ours/320x240", "PictureFit/opencv/320x240"});
  reporter.Compare({"PictureFit 640x480 into 79x106 (cv::resize nearest)",
                    "PictureFit/ours/79x106", "PictureFit/opencv/79x106"});
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
