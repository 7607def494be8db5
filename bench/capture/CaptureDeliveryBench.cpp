// Frames from a camera to the caller in 24-bit colour, at 640 x 480 and
// 1280 x 720, from MJPG and YUY2 cameras: 300 frames at 30 frames a second of
// the synthetic camera's photo scene. Ours: SensorHub's CameraGetCurrentFrame
// over the camera module, the capture graph with its decoder and the
// capturer. Peers on the same frames, written once into an AVI file: a plain
// libavformat/libavcodec/libswscale loop to RGB24 and OpenCV's VideoCapture
// (CAP_FFMPEG), each paced to 30 frames a second on one decoding thread.
//
// Measured per run: CPU time (getrusage, every thread of the process) per
// delivered frame, which is the benchmark's time, so the summary's ratio is
// our CPU per frame over the peer's; and the p50 and p99 age of a frame when
// the caller holds it, from the moment it was made. Our process also runs the
// camera itself: it reads and scales its photos when capture starts, then
// draws and encodes each frame; both costs are measured alone on the same
// photos and frames (source_open_ms, source_ms) and taken out of our time. Our
// frames are made when the camera has drawn and encoded them, as it tells;
// the peers' when their pacing made them due.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "Camera.h"
#include "capture/DeliveryFrames.h"
#include "capture/FrameAges.h"
#include "capture/MarkedFrameAges.h"
#include "NImage.h"
#include "capture/PeerDecoders.h"
#include "support/PeerComparison.h"

namespace capturebench {
namespace {

using platform::dshow::sources::CaptureFormat;
using platform::dshow::sources::Subtype;

constexpr bench::RateUnit kFrames = {"frames", "frames/cpu-s", 1};

// The work folder: the marked photos, the platform root with the camera
// file, and one AVI file per format; removed at the end.
struct WorkFolder {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("capture-delivery-" + std::to_string(getpid()));
  WorkFolder() { std::filesystem::create_directories(path / "root" / "devices" / "cameras"); }
  ~WorkFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path Photos() const { return path / "photos"; }
};

WorkFolder& Work() {
  static WorkFolder work;
  return work;
}

struct CameraFrames {
  std::filesystem::path avi;
  CameraCost cost;
  double SourceSecondsPerFrame() const { return cost.framesSeconds / kFramesPerRun; }
};

// The AVI file of the format and the camera's own cost per frame, made once.
const CameraFrames& FramesOf(const CaptureFormat& format) {
  static std::map<std::string, CameraFrames> made;
  const std::string name = FormatText(format);
  auto found = made.find(name);
  if (found == made.end()) {
    CameraFrames frames{Work().path / (std::to_string(made.size()) + ".avi"), {}};
    bench::Check(WriteCameraFrames(Work().Photos(), format, frames.avi, frames.cost),
                 "writing the camera's frames");
    found = made.emplace(name, frames).first;
  }
  return found->second;
}

void Report(benchmark::State& state, const DeliveryRun& run, double cpuSeconds) {
  state.SetIterationTime(cpuSeconds);
  state.counters["frames"] = benchmark::Counter(run.frames, benchmark::Counter::kIsRate);
  state.counters["age_p50_ms"] = AgeQuantileMs(run.ages, 0.5);
  state.counters["age_p99_ms"] = AgeQuantileMs(run.ages, 0.99);
}

bool RunOurs(const CaptureFormat& format, DeliveryRun& run) {
  std::ofstream(Work().path / "root" / "devices" / "cameras" / "bench.camera")
      << "FriendlyName = Bench\nFormats = " << FormatText(format)
      << "\nScene = photos " << Work().Photos().string() << "\nHold = 1\n";
  HCamera camera = nullptr;
  if (CameraManInitialize() != N_OK || CameraManGetCamera(0, &camera) != N_OK) return false;
  run.ages.reserve(kFramesPerRun);
  capturetest::MarkedFrameAges ages("bench", kMarkedPhotos);
  const double cpuBefore = CpuSeconds();
  bool delivered = CameraStartCapturing(camera) == N_OK;
  for (int frame = 0; delivered && frame < kFramesPerRun; ++frame) {
    HNImage image = nullptr;
    delivered = CameraGetCurrentFrame(camera, &image) == N_OK;
    if (!delivered) break;
    const std::chrono::nanoseconds now = Now();
    NUInt width = 0, height = 0, stride = 0;
    void* pixels = nullptr;
    NImageGetWidth(image, &width);
    NImageGetHeight(image, &height);
    NImageGetStride(image, &stride);
    NImageGetPixels(image, &pixels);
    const int photo = MarkedPhoto(static_cast<const std::uint8_t*>(pixels), stride, width, height);
    NObjectFree(image);
    if (photo < 0) return false;
    const std::optional<std::chrono::nanoseconds> age = ages.AgeOf(photo, now);
    if (!age) return false;
    run.ages.push_back(*age);
    ++run.frames;
  }
  CameraStopCapturing(camera);
  run.cpuSeconds = CpuSeconds() - cpuBefore;
  // The camera opened its scene once and made its frames.
  const CameraFrames& source = FramesOf(format);
  const auto made = static_cast<double>(ages.FramesMade());
  run.cpuSeconds -= source.cost.openSeconds + made * source.SourceSecondsPerFrame();
  CameraManUninitialize();
  return delivered;
}

void Ours(benchmark::State& state, CaptureFormat format) {
  for (auto _ : state) {
    DeliveryRun run;
    bench::Check(RunOurs(format, run), "capturing through SensorHub");
    Report(state, run, run.cpuSeconds);
  }
  state.counters["source_ms"] = FramesOf(format).SourceSecondsPerFrame() * 1000;
  state.counters["source_open_ms"] = FramesOf(format).cost.openSeconds * 1000;
}

void Peer(benchmark::State& state, CaptureFormat format,
          bool (*runPeer)(const std::filesystem::path&, DeliveryRun&)) {
  const CameraFrames& frames = FramesOf(format);
  for (auto _ : state) {
    DeliveryRun run;
    bench::Check(runPeer(frames.avi, run), "decoding the AVI file");
    Report(state, run, run.cpuSeconds);
  }
}

void Register(bench::PeerRatioReporter& reporter) {
  for (const Subtype subtype : {Subtype::kMjpg, Subtype::kYuy2}) {
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1280, 720}}) {
      const CaptureFormat format{subtype, width, height, kRate};
      const std::string name = FormatText(format).substr(0, FormatText(format).find('@'));
      // The run names as the reporter knows them.
      const auto runName = [&](const std::string& side) {
        return side + "/" + name + "/iterations:1/manual_time";
      };
      const auto add = [&](const std::string& side, auto run) {
        benchmark::RegisterBenchmark((side + "/" + name).c_str(), run)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
      };
      add("Ours", [format](benchmark::State& state) { Ours(state, format); });
      add("PlainLibav", [format](benchmark::State& state) { Peer(state, format, RunPlainLoop); });
      add("OpenCV", [format](benchmark::State& state) { Peer(state, format, RunOpenCvCapture); });
      for (const char* peer : {"PlainLibav", "OpenCV"}) {
        reporter.Compare({name + " CPU per frame vs " + peer, runName("Ours"), runName(peer),
                          "net of the camera's own work"});
      }
    }
  }
}

}  // namespace
}  // namespace capturebench

int main(int argc, char** argv) {
  using namespace capturebench;
  if (!std::filesystem::exists(GLIMRA_SHARED_DATA_DIR "/faces/croppedyale.tar")) {
    std::printf("shared face data not found (faces/croppedyale.tar): skipped\n");
    return 0;
  }
  std::filesystem::create_directories(Work().Photos());
  bench::Check(WriteMarkedPhotos(Work().Photos()), "writing the marked photos");
  setenv("GLIMRA_PLATFORM_ROOT", (Work().path / "root").c_str(), 1);
  setenv("GLIMRA_CAPTURE_SOURCES", "synthetic", 1);
  return bench::RunComparisons(argc, argv, Register, kFrames);
}
