// One capture tick's repaint as the capture page does it every 40 ms: a
// 640 x 480 camera frame with its face record handed to the face view and
// the three quality values to the bars, then the view and the bars painted
// into their windows. The peer in the same run: OpenCV's nearest-pixel
// cv::resize of the same frame into a 320 x 240 BGRA surface, two
// rectangles for the two-pixel face frame and a line between the eyes,
// single thread, output allocated once on both sides.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "controls/capture/CFaceView.h"
#include "controls/capture/CProgressBarEx.h"
#include "logonui/BenchCanvas.h"
#include "logonui/ResourceTables.h"
#include "pages/capture/QualityBars.h"
#include "platform/WinUser.h"
#include "platform/mfc/ModuleState.h"
#include "support/PeerComparison.h"

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kViewWidth = 320;
constexpr int kViewHeight = 240;

// A handle no loaded object stands behind: registration needs none.
const HMODULE kResources = reinterpret_cast<HMODULE>(0x5800'0000);

// A frame with detail in every pixel, so that no side can skip work.
void FillFrame(std::uint32_t* pixels) {
  for (int i = 0; i < kFrameWidth * kFrameHeight; ++i) {
    pixels[i] = static_cast<std::uint32_t>(i) * 2654435761u;
  }
}

// A face in the middle of the frame, good enough to be drawn green.
zandrel::FaceDetectionData MiddleFace() {
  zandrel::FaceDetectionData face;
  face.faceFound = face.eyesFound = true;
  face.faceLeft = 220;
  face.faceTop = 120;
  face.faceWidth = 200;
  face.faceHeight = 240;
  face.firstEyeX = 270;
  face.secondEyeX = 370;
  face.firstEyeY = face.secondEyeY = 200;
  face.quality = {60, 60, 80};
  return face;
}

HWND AddStatic(HWND parent, int x, int y, int width, int height, int id) {
  return CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE | 0x4, x, y, width, height,
                         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                         nullptr);
}

void OursTick(benchmark::State& state) {
  platform::RegisterModuleResources(kResources, logonui::EnglishResources());
  AfxSetResourceHandle(kResources);
  const HWND page = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 296, 0, 433, 403,
                                    nullptr, nullptr, nullptr, nullptr);
  {
    zandrel::CFaceView view;
    view.SubclassWindow(AddStatic(page, 57, 81, kViewWidth, kViewHeight, 1011));
    std::array<zandrel::CProgressBarEx, 3> bars;
    const auto layouts = zandrel::CaptureQualityBars();
    constexpr int kBarLeft[] = {9, 30, 397};
    for (std::size_t i = 0; i < bars.size(); ++i) {
      bars[i].SubclassWindow(AddStatic(page, kBarLeft[i], 79, 17, 117, layouts[i].controlId));
      bars[i].SetBands(layouts[i].frameBitmap, layouts[i].bands);
    }
    bench::Canvas canvas(kFrameWidth, kFrameHeight);
    FillFrame(static_cast<std::uint32_t*>(canvas.bits));
    const zandrel::SharedBitmap frame(canvas.Take());
    const zandrel::FaceDetectionData face = MiddleFace();
    const std::wstring text = L"Live detection OFF!";
    for (auto _ : state) {
      view.SetPicture(face, text, frame);
      for (std::size_t i = 0; i < bars.size(); ++i) bars[i].SetValue(face.quality[i]);
      view.UpdateWindow();
      for (zandrel::CProgressBarEx& bar : bars) bar.UpdateWindow();
    }
  }
  DestroyWindow(page);
  platform::UnregisterModuleResources(kResources);
  bench::CountPixels(state, double{kViewWidth} * kViewHeight);
}

void PeerTick(benchmark::State& state) {
  std::vector<std::uint32_t> pixels(kFrameWidth * kFrameHeight);
  FillFrame(pixels.data());
  const cv::Mat frame(kFrameHeight, kFrameWidth, CV_8UC4, pixels.data());
  cv::Mat view(kViewHeight, kViewWidth, CV_8UC4);
  const cv::Scalar green(0, 255, 0, 0);
  for (auto _ : state) {
    cv::resize(frame, view, view.size(), 0, 0, cv::INTER_NEAREST);
    cv::rectangle(view, cv::Point(110, 60), cv::Point(209, 179), green, 1);
    cv::rectangle(view, cv::Point(111, 61), cv::Point(208, 178), green, 1);
    cv::line(view, cv::Point(135, 100), cv::Point(185, 100), green, 1);
    benchmark::DoNotOptimize(view.data);
  }
  bench::CountPixels(state, double{kViewWidth} * kViewHeight);
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  benchmark::RegisterBenchmark("CaptureTick/ours", OursTick)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("CaptureTick/opencv", PeerTick)->Unit(benchmark::kMicrosecond);
  reporter.Compare({"Capture tick 640x480 frame into the 320x240 view, face frame and eye line "
                    "(cv::resize nearest, cv::rectangle x2, cv::line)",
                    "CaptureTick/ours", "CaptureTick/opencv"});
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
