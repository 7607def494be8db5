// The service double's face mode per frame and per stage, on an ORL face
// of the shared data: the frames a second its camera thread produces (scene,
// detection, eye location, qualities, BMP), the scene and BMP alone, and the
// milliseconds of detection with eye location, of coding the best frame and
// of identifying it among five enrolled people. The detector's own peer
// comparison (OpenCV's cascade on the same kind of frame) is
// face_detection_bench; the double itself has no peer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "libraryfaces/LibraryFaces.h"
#include "servicedouble/BmpFile.h"
#include "servicedouble/FaceRecognition.h"
#include "servicedouble/FrameScene.h"

namespace {

using servicedouble::FrameScene;

std::string OrlPhoto(int person, int photo) {
  return std::string(GLIMRA_SHARED_DATA_DIR) + "/faces/orl/s" + std::to_string(person) + "/" +
         std::to_string(photo) + ".pgm";
}

bool HaveFaces(benchmark::State& state) {
  if (std::filesystem::exists(OrlPhoto(1, 1))) return true;
  state.SkipWithError("shared test data not found: faces/orl");
  return false;
}

// A frame of the camera's scene with the person at rest.
servicedouble::SceneImage SceneFrame(const std::string& photo) {
  servicedouble::SceneImage frame = FrameScene::MakeImage();
  FrameScene scene(0);
  scene.Present(faceroad::LoadGrayPixels(photo));
  scene.DrawAtRest(frame.pixels, frame.stride);
  return frame;
}

void CountPerSecond(benchmark::State& state, const char* counter) {
  state.counters[counter] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void FaceModeFrames(benchmark::State& state) {
  if (!HaveFaces(state)) return;
  servicedouble::FaceModeSettings settings;
  settings.frameInterval = std::chrono::milliseconds(0);
  settings.emptyFrames = 0;
  settings.framesToComplete = UINT32_MAX;
  servicedouble::FaceRecognition faces(settings);
  faces.Present(OrlPhoto(1, 5));
  faces.Start();
  std::uint32_t frame = 0;
  for (auto _ : state) faces.WaitForFrame(frame++);
  CountPerSecond(state, "frames");
}

void SceneAndBmp(benchmark::State& state) {
  if (!HaveFaces(state)) return;
  const servicedouble::SceneImage frame = FrameScene::MakeImage();
  FrameScene scene(0);
  scene.Present(faceroad::LoadGrayPixels(OrlPhoto(1, 5)));
  std::vector<std::uint8_t> bmp(servicedouble::Bmp24Size(FrameScene::kWidth, FrameScene::kHeight));
  std::uint64_t number = 0;
  for (auto _ : state) {
    scene.Draw(number++, frame.pixels, frame.stride);
    servicedouble::WriteBmp24(bmp, FrameScene::kWidth, FrameScene::kHeight,
                              [&](std::int32_t x, std::int32_t y) {
                                return 0x010101u * frame.pixels[std::size_t(y) * frame.stride +
                                                                std::size_t(x)];
                              });
    benchmark::DoNotOptimize(bmp.data());
  }
  CountPerSecond(state, "frames");
}

void DetectionAndEyes(benchmark::State& state) {
  if (!HaveFaces(state)) return;
  const servicedouble::SceneImage frame = SceneFrame(OrlPhoto(1, 5));
  const faceroad::LibraryFaces detector(faceroad::LibrarySettings{});
  NleDetectionDetails details{};
  for (auto _ : state) detector.Locate(frame.image.get(), details);
  state.counters["eyes"] = details.EyesAvailable;
}

void Coding(benchmark::State& state) {
  if (!HaveFaces(state)) return;
  const servicedouble::SceneImage frame = SceneFrame(OrlPhoto(1, 5));
  const faceroad::LibraryFaces coder(servicedouble::FaceModeCodingSettings());
  NleDetectionDetails details{};
  coder.Locate(frame.image.get(), details);
  for (auto _ : state) benchmark::DoNotOptimize(coder.Code(frame.image.get(), details));
}

void Identification(benchmark::State& state) {
  if (!HaveFaces(state)) return;
  const faceroad::LibraryFaces coder(servicedouble::FaceModeCodingSettings());
  std::vector<faceroad::StoredTemplate> gallery;
  for (int person = 1; person <= 5; ++person) {
    std::vector<faceroad::StoredTemplate> templates;
    for (int photo = 1; photo <= 3; ++photo) {
      templates.push_back(coder.ExtractImage(SceneFrame(OrlPhoto(person, photo)).image.get()).stored);
    }
    gallery.push_back(coder.Generalize(templates));
  }
  const faceroad::StoredTemplate probe =
      coder.ExtractImage(SceneFrame(OrlPhoto(1, 5)).image.get()).stored;
  for (auto _ : state) benchmark::DoNotOptimize(coder.Identify(probe, gallery));
}

BENCHMARK(FaceModeFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SceneAndBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(DetectionAndEyes)->Unit(benchmark::kMillisecond);
BENCHMARK(Coding)->Unit(benchmark::kMillisecond);
BENCHMARK(Identification)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
