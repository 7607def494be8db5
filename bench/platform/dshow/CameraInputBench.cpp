// Small camera inputs shaped to cost far more than their size, handled as
// a capture graph handles them, for the cases that show their time and peak
// heap stay bounded (support/BoundedWork.h):
// - camera files, each opened through the synthetic camera in a temporary
//   platform root: the device list read, and a camera it takes bound and
//   run into a null renderer, then stopped. Rates below the floor are
//   refused as the list is read; the hostile file's rate is 1e-300;
// - motion-JPEG frames made of empty scans, each handed to the converter
//   as a frame of its format: the hostile 1024 x 1024 file of 5,278 scans,
//   and frames of other sizes and scan counts, up to the most a frame may
//   hold (decoded) and past it (refused). The output rows are the media
//   sample's, made before the case begins.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bytes/JpegScanLimit.h"
#include "imaging/EmptyScanJpeg.h"
#include "platform/CaptureSources.h"
#include "platform/ComRef.h"
#include "platform/MediaTypes.h"
#include "platform/PinWalk.h"
#include "platform/StrmIf.h"
#include "platform/Uuids.h"
#include "platform/WinCom.h"
#include "platformroot/TemporaryPlatformRoot.h"
#include "src/filters/MjpegDecoder.h"
#include "support/BoundedWork.h"

namespace {

using platform::ComRef;

constexpr char kHostileCamera[] = "hostile/camerafile-rate-1e-300.camera";
constexpr char kHostileFrame[] = "hostile/mjpeg-frame-5278-empty-scans-1024x1024.jpg";

// ---- Camera files -----------------------------------------------------------

struct CameraCase {
  const char* name;
  // The file's text; null for the shared hostile file.
  const char* text;
  // The frame time of the camera's format in 100-nanosecond units; 0 when
  // the file is refused.
  REFERENCE_TIME frameTime;
};

const CameraCase kCameras[] = {
    {"hostile-rate-1e-300", nullptr, 0},
    {"rate-1e-9", "Formats = RGB24 64x48@1e-9\nScene = pattern\n", 0},
    {"rate-0.0999", "Formats = RGB24 64x48@0.0999\nScene = pattern\n", 0},
    {"actual-rate-1e-300", "Formats = RGB24 64x48@30\nActualRate = 1e-300\n", 0},
    {"second-format-rate-1e-300", "Formats = RGB24 64x48@30, RGB24 640x480@1e-300\n", 0},
    {"rate-0.1", "Formats = RGB24 64x48@0.1\nScene = pattern\n", 100'000'000},
    {"rate-30-640x480", "Formats = RGB24 640x480@30\nScene = pattern\n", 333'333},
    {"rate-1000", "Formats = RGB24 64x48@1000\nActualRate = 1000\n", 10'000},
};

// The video input devices, as a capture module lists them.
std::vector<ComRef<IMoniker>> Devices() {
  std::vector<ComRef<IMoniker>> devices;
  ComRef<ICreateDevEnum> enumerator;
  ComRef<IEnumMoniker> list;
  if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                              enumerator.PutVoid())) ||
      enumerator->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, list.Put(), 0) != S_OK) {
    return devices;
  }
  ComRef<IMoniker> device;
  while (list->Next(1, device.Put(), nullptr) == S_OK) devices.push_back(device);
  return devices;
}

// The frame time of the capture pin's current format; 0 when it has none.
REFERENCE_TIME FrameTimeOf(IPin& capture) {
  ComRef<IAMStreamConfig> config;
  AM_MEDIA_TYPE* type = nullptr;
  if (FAILED(capture.QueryInterface(IID_IAMStreamConfig, config.PutVoid())) || FAILED(config->GetFormat(&type))) {
    return 0;
  }
  const VIDEOINFOHEADER* video = VideoInfoOf(*type);
  const REFERENCE_TIME frameTime = video != nullptr ? video->AvgTimePerFrame : 0;
  DeleteMediaType(type);
  return frameTime;
}

// The device's source filter bound, the frame time of its format read, its
// capture pin rendered into a null renderer, and the graph run and stopped.
// The frame time; 0 when any step fails.
REFERENCE_TIME OpenAndRun(IMoniker& device) {
  ComRef<IBaseFilter> source;
  ComRef<IGraphBuilder> graph;
  ComRef<IBaseFilter> renderer;
  ComRef<IMediaControl> control;
  if (FAILED(device.BindToObject(nullptr, nullptr, IID_IBaseFilter, source.PutVoid())) ||
      FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                              graph.PutVoid())) ||
      FAILED(CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              renderer.PutVoid())) ||
      FAILED(graph->QueryInterface(IID_IMediaControl, control.PutVoid())) ||
      FAILED(graph->AddFilter(source.Get(), L"Video Source 0")) ||
      FAILED(graph->AddFilter(renderer.Get(), L"Null renderer"))) {
    return 0;
  }
  const ComRef<IPin> capture = platform::dshow::FirstPin(*source, PINDIR_OUTPUT);
  const ComRef<IPin> input = platform::dshow::FirstPin(*renderer, PINDIR_INPUT);
  if (!capture || !input) return 0;
  const REFERENCE_TIME frameTime = FrameTimeOf(*capture);
  const bool ran = SUCCEEDED(graph->Connect(capture.Get(), input.Get())) && SUCCEEDED(control->Run()) &&
                   SUCCEEDED(control->Stop());
  return ran ? frameTime : 0;
}

void OpenCamera(benchmark::State& state, const CameraCase& c) {
  std::string text = c.text != nullptr ? c.text : "";
  if (c.text == nullptr) {
    const std::vector<std::uint8_t> file = bench::SharedFileOrSkip(state, kHostileCamera);
    if (file.empty()) return;
    text.assign(file.begin(), file.end());
  }
  const platformroot::TemporaryPlatformRoot root("camera-input-bench");
  const std::filesystem::path folder = root.Path() / "devices" / "cameras";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "camera.camera") << text;

  const bench::HeapPeak peak;
  for (auto _ : state) {
    const std::vector<ComRef<IMoniker>> devices = Devices();
    const bool taken = c.frameTime != 0;
    if (devices.size() != (taken ? 1u : 0u)) return state.SkipWithError("the camera file was judged otherwise");
    if (taken && OpenAndRun(*devices.front()) != c.frameTime) {
      return state.SkipWithError("the camera did not run at its format's frame time");
    }
  }
  peak.Report(state);
  state.counters["bytes"] = static_cast<double>(text.size());
}

// ---- Motion-JPEG frames -----------------------------------------------------

struct FrameCase {
  unsigned width;
  unsigned height;
  // The AC scans after the first; 0 for the shared hostile frame.
  unsigned acScans;
  bool decodes;
};

// One gray component: a frame may hold its first scan and this many more.
constexpr unsigned kMostAcScans = nbase::kJpegScansPerComponent - 1;

const FrameCase kFrames[] = {
    {1024, 1024, 0, false},
    {640, 480, kMostAcScans, true},
    {640, 480, 5278, false},
    {1024, 1024, kMostAcScans, true},
    {1024, 1024, kMostAcScans + 1, false},
    {1024, 1024, 5278, false},
    {2896, 2896, kMostAcScans, true},
    {2896, 2896, 4000, false},
    {4096, 4096, kMostAcScans, true},
};

std::string FrameName(const FrameCase& c) {
  const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
  if (c.acScans == 0) return "MjpegFrame/hostile-" + size + "-5278-empty-scans";
  return "MjpegFrame/" + size + "-" + std::to_string(c.acScans) + "-empty-scans";
}

void ConvertFrame(benchmark::State& state, const FrameCase& c) {
  const std::vector<std::uint8_t> jpeg = c.acScans == 0 ? bench::SharedFileOrSkip(state, kHostileFrame)
                                                         : imaging::EmptyScanJpeg(c.width, c.height, c.acScans);
  if (jpeg.empty()) return;
  const std::int64_t stride = (std::int64_t{c.width} * 3 + 3) / 4 * 4;
  std::vector<BYTE> rows(static_cast<std::size_t>(stride) * c.height);

  const bench::HeapPeak peak;
  for (auto _ : state) {
    const bool decoded = platform::dshow::DecodeMjpegFrame(jpeg.data(), std::ssize(jpeg), c.width, c.height,
                                                           rows.data(), stride);
    if (decoded != c.decodes) return state.SkipWithError("the frame was judged otherwise");
  }
  peak.Report(state);
  state.counters["bytes"] = static_cast<double>(jpeg.size());
}

}  // namespace

int main(int argc, char** argv) {
  // Synthetic cameras only: no camera of the machine joins the list.
  setenv(platform::dshow::kCaptureSourcesVariable, "synthetic", 1);
  if (FAILED(CoInitialize(nullptr))) return 1;
  const int result = bench::RunBoundedWork(argc, argv, [] {
    for (const CameraCase& c : kCameras) {
      bench::AddCase(std::string("CameraFile/") + c.name, [&c](benchmark::State& state) { OpenCamera(state, c); });
    }
    for (const FrameCase& c : kFrames) {
      bench::AddCase(FrameName(c), [&c](benchmark::State& state) { ConvertFrame(state, c); });
    }
  });
  CoUninitialize();
  return result;
}
