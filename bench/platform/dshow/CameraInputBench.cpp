// Small camera inputs shaped to cost far more than their size, handled as
// a capture graph handles them, for the cases that show their time and peak
// heap stay bounded (support/BoundedWork.h):
// - camera files, each opened through the synthetic camera in a temporary
//   platform root: the device list read, and a camera it takes bound and
//   run into a null renderer, then stopped. Rates below the floor are
//   refused as the list is read; the hostile file's rate is 1e-300;
// - cameras of photos: a camera whose folder holds a progressive photo of
//   2896 x 2896 made of 4,001 empty scans (refused as the camera starts)
//   against the same camera with a photo of that size in one scan;
// - motion-JPEG frames made of empty scans, each handed to the converter
//   as a frame of its format: the hostile 1024 x 1024 file of 5,278 scans,
//   and frames of other sizes and scan counts, up to the most a frame may
//   hold (decoded) and past it (refused); at the converter's largest size,
//   progressive colour frames that claim far more than their bytes or
//   would hold 400 MB of coefficients, against a baseline frame of that
//   size. The output rows are the media sample's, made before the case
//   begins.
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
using platform::dshow::JpegOutcome;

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

// Lists the cameras of the platform root (the one camera file in it taken
// or refused, as `listed` says) and opens and runs the camera, which runs
// at `frameTime` or, when that is 0, fails to start.
void TimeCamera(benchmark::State& state, const platformroot::TemporaryPlatformRoot& root, const std::string& text,
                bool listed, REFERENCE_TIME frameTime) {
  const std::filesystem::path folder = root.Path() / "devices" / "cameras";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "camera.camera") << text;

  const bench::HeapPeak peak;
  for (auto _ : state) {
    const std::vector<ComRef<IMoniker>> devices = Devices();
    if (devices.size() != (listed ? 1u : 0u)) return state.SkipWithError("the camera file was judged otherwise");
    if (listed && OpenAndRun(*devices.front()) != frameTime) {
      return state.SkipWithError("the camera did not run, or not at its format's frame time");
    }
  }
  peak.Report(state);
}

void OpenCamera(benchmark::State& state, const CameraCase& c) {
  std::string text = c.text != nullptr ? c.text : "";
  if (c.text == nullptr) {
    const std::vector<std::uint8_t> file = bench::SharedFileOrSkip(state, kHostileCamera);
    if (file.empty()) return;
    text.assign(file.begin(), file.end());
  }
  const platformroot::TemporaryPlatformRoot root("camera-input-bench");
  TimeCamera(state, root, text, c.frameTime != 0, c.frameTime);
  state.counters["bytes"] = static_cast<double>(text.size());
}

// ---- Cameras of photos ------------------------------------------------------

struct PhotoCameraCase {
  const char* name;
  imaging::EmptyScanFrame photo;
  // Whether the camera starts: false when its photo is refused.
  bool runs;
};

// The camera's format is 640 x 480 at 30 frames a second.
constexpr REFERENCE_TIME kPhotoCameraFrameTime = 333'333;

const PhotoCameraCase kPhotoCameras[] = {
    {"2896x2896-1-scan", {.width = 2896, .height = 2896}, true},
    {"2896x2896-4001-scans", {.width = 2896, .height = 2896, .acScans = 4000}, false},
};

void OpenPhotoCamera(benchmark::State& state, const PhotoCameraCase& c) {
  const platformroot::TemporaryPlatformRoot root("camera-input-bench");
  const std::filesystem::path photos = root.Path() / "photos";
  std::filesystem::create_directories(photos);
  const std::vector<std::uint8_t> photo = imaging::EmptyScanJpeg(c.photo);
  std::ofstream(photos / "photo.jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(photo.data()), std::ssize(photo));
  const std::string text = "Formats = RGB24 640x480@30\nScene = photos " + photos.string() + "\n";
  TimeCamera(state, root, text, true, c.runs ? kPhotoCameraFrameTime : 0);
  state.counters["bytes"] = static_cast<double>(photo.size());
}

// ---- Motion-JPEG frames -----------------------------------------------------

struct FrameCase {
  const char* name;
  // Ignored for the shared hostile frame.
  imaging::EmptyScanFrame frame;
  JpegOutcome outcome;
  bool shared = false;
};

// A gray frame may hold its first scan and this many more.
constexpr unsigned kMostAcScans = nbase::kJpegScansPerComponent - 1;

// Colour frames at the converter's largest sizes: a baseline frame, which
// needs only its output rows, beside progressive frames that claim as many
// blocks in a few hundred bytes or a few kilobytes (refused for their
// bytes) or code them all (refused for their coefficients, 400 MB).
constexpr imaging::EmptyScanFrame Colour(unsigned width, unsigned height) {
  return {.width = width, .height = height, .components = 3};
}
constexpr imaging::EmptyScanFrame Baseline(imaging::EmptyScanFrame frame) {
  frame.baseline = true;
  return frame;
}
constexpr imaging::EmptyScanFrame EmptyScansEach(imaging::EmptyScanFrame frame, unsigned acScans) {
  frame.dcScan = false;
  frame.acScans = acScans;
  return frame;
}

const FrameCase kFrames[] = {
    {"hostile-1024x1024-5278-empty-scans", {}, JpegOutcome::kTooManyScans, true},
    {"640x480-63-empty-scans", {.width = 640, .height = 480, .acScans = kMostAcScans}, JpegOutcome::kDecoded},
    {"640x480-5278-empty-scans", {.width = 640, .height = 480, .acScans = 5278}, JpegOutcome::kTooManyScans},
    {"1024x1024-63-empty-scans", {.width = 1024, .height = 1024, .acScans = kMostAcScans}, JpegOutcome::kDecoded},
    {"1024x1024-64-empty-scans", {.width = 1024, .height = 1024, .acScans = kMostAcScans + 1},
     JpegOutcome::kTooManyScans},
    {"1024x1024-5278-empty-scans", {.width = 1024, .height = 1024, .acScans = 5278}, JpegOutcome::kTooManyScans},
    {"2896x2896-63-empty-scans", {.width = 2896, .height = 2896, .acScans = kMostAcScans}, JpegOutcome::kDecoded},
    {"2896x2896-4000-empty-scans", {.width = 2896, .height = 2896, .acScans = 4000}, JpegOutcome::kTooManyScans},
    {"4096x4096-63-empty-scans", {.width = 4096, .height = 4096, .acScans = kMostAcScans}, JpegOutcome::kDecoded},
    {"colour-8192x8192-baseline", Baseline(Colour(8192, 8192)), JpegOutcome::kDecoded},
    {"colour-8192x8192-3-empty-scans", EmptyScansEach(Colour(8192, 8192), 1), JpegOutcome::kTooLargeForItsBytes},
    {"colour-8192x8192-192-empty-scans", EmptyScansEach(Colour(8192, 8192), 64),
     JpegOutcome::kTooLargeForItsBytes},
    {"colour-8192x8192-dc-scan", Colour(8192, 8192), JpegOutcome::kTooCostly},
    {"colour-8192x4320-baseline", Baseline(Colour(8192, 4320)), JpegOutcome::kDecoded},
    {"colour-8192x4320-192-empty-scans", EmptyScansEach(Colour(8192, 4320), 64),
     JpegOutcome::kTooLargeForItsBytes},
};

void ConvertFrame(benchmark::State& state, const FrameCase& c) {
  const std::vector<std::uint8_t> jpeg =
      c.shared ? bench::SharedFileOrSkip(state, kHostileFrame) : imaging::EmptyScanJpeg(c.frame);
  if (jpeg.empty()) return;
  const unsigned width = c.shared ? 1024 : c.frame.width;
  const unsigned height = c.shared ? 1024 : c.frame.height;
  const std::int64_t stride = (std::int64_t{width} * 3 + 3) / 4 * 4;
  std::vector<BYTE> rows(static_cast<std::size_t>(stride) * height);

  const bench::HeapPeak peak;
  for (auto _ : state) {
    const JpegOutcome outcome =
        platform::dshow::DecodeMjpegFrame(jpeg.data(), std::ssize(jpeg), width, height, rows.data(), stride);
    if (outcome != c.outcome) return state.SkipWithError("the frame was judged otherwise");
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
    for (const PhotoCameraCase& c : kPhotoCameras) {
      bench::AddCase(std::string("PhotoCamera/") + c.name,
                     [&c](benchmark::State& state) { OpenPhotoCamera(state, c); });
    }
    for (const FrameCase& c : kFrames) {
      bench::AddCase(std::string("MjpegFrame/") + c.name, [&c](benchmark::State& state) { ConvertFrame(state, c); });
    }
  });
  CoUninitialize();
  return result;
}
