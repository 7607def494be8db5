// The service double's face mode per frame and per stage, on an ORL face
// of the shared data: the frames a second its camera thread takes through
// the device manager from a synthetic camera that makes them faster than it
// can (conversion to gray, detection, eye location, qualities, BMP), the
// conversion and BMP alone, and the milliseconds of detection with eye
// location, of coding the best frame and of identifying it among five
// enrolled people. The detector's own peer comparison (OpenCV's cascade on
// the same kind of frame) is face_detection_bench; the double itself has
// no peer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "NImage.h"
#include "NImageOperations.h"
#include "NPixelFormat.h"
#include "facecamera/FaceCamera.h"
#include "libraryfaces/LibraryFaces.h"
#include "platformroot/TemporaryPlatformRoot.h"
#include "servicedouble/BmpFile.h"
#include "servicedouble/EnrolmentFrame.h"
#include "servicedouble/FaceRecognition.h"

namespace {

std::string OrlPhoto(int person, int photo) {
  return std::string(GLIMRA_SHARED_DATA_DIR) + "/faces/orl/s" + std::to_string(person) + "/" +
         std::to_string(photo) + ".pgm";
}

bool HaveFaces(benchmark::State& state) {
  if (std::filesystem::exists(OrlPhoto(1, 1))) return true;
  state.SkipWithError("shared test data not found: faces/orl");
  return false;
}

// A frame of the face camera with the person at rest.
servicedouble::GrayFrame SceneFrame(const std::string& photo) {
  return servicedouble::PhotoAtRest(faceroad::LoadGrayPixels(photo));
}

void CountPerSecond(benchmark::State& state, const char* counter) {
  state.counters[counter] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void FaceModeFrames(benchmark::State& state) {
  if (!HaveFaces(state)) return;
  const platformroot::TemporaryPlatformRoot root("glimra-bench");
  facecamera::CameraSetup fast;
  fast.framing.framesPerSecond = 500;
  fast.framing.emptyFrames = 0;
  const facecamera::FaceCamera camera(root.Path(), "front", fast);
  camera.Present(OrlPhoto(1, 5));
  servicedouble::FaceModeSettings settings;
  settings.framesToComplete = UINT32_MAX;
  servicedouble::FaceRecognition faces(settings);
  faces.Start();
  std::uint32_t frame = 0;
  for (auto _ : state) faces.WaitForFrame(frame++);
  CountPerSecond(state, "frames");
}

// What the double does to each frame besides detection: the camera's RGB
// frame to gray with the image library's conversion, and the gray frame
// as the BMP file a poll answers with.
void GrayConversionAndBmp(benchmark::State& state) {
  if (!HaveFaces(state)) return;
  const servicedouble::GrayFrame scene = SceneFrame(OrlPhoto(1, 5));
  HNImage hColour = nullptr;
  if (NFailed(NImageCreateFromImage(NPF_RGB24, 0, scene.image.get(), &hColour))) {
    state.SkipWithError("cannot make the colour frame");
    return;
  }
  const faceroad::OwnedObject colour(hColour);
  NUInt colourStride = 0;
  void* colourPixels = nullptr;
  NImageGetStride(hColour, &colourStride);
  NImageGetPixels(hColour, &colourPixels);
  const servicedouble::GrayFrame gray = servicedouble::MakeGrayFrame(scene.width, scene.height);
  void* const destination[] = {gray.pixels};
  const void* const source[] = {colourPixels};
  std::vector<std::uint8_t> bmp(servicedouble::Bmp24Size(gray.width, gray.height));
  for (auto _ : state) {
    NImageConvert(NPF_GRAY8, gray.stride, destination, NPF_RGB24, colourStride, source,
                  static_cast<NUInt>(gray.width), static_cast<NUInt>(gray.height));
    servicedouble::WriteBmp24(bmp, gray.width, gray.height, [&](std::int32_t x, std::int32_t y) {
      return 0x010101u * gray.pixels[std::size_t(y) * gray.stride + std::size_t(x)];
    });
    benchmark::DoNotOptimize(bmp.data());
  }
  CountPerSecond(state, "frames");
}

void DetectionAndEyes(benchmark::State& state) {
  if (!HaveFaces(state)) return;
  const servicedouble::GrayFrame frame = SceneFrame(OrlPhoto(1, 5));
  const faceroad::LibraryFaces detector(faceroad::LibrarySettings{});
  NleDetectionDetails details{};
  for (auto _ : state) detector.Locate(frame.image.get(), details);
  state.counters["eyes"] = details.EyesAvailable;
}

void Coding(benchmark::State& state) {
  if (!HaveFaces(state)) return;
  const servicedouble::GrayFrame frame = SceneFrame(OrlPhoto(1, 5));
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
BENCHMARK(GrayConversionAndBmp)->Unit(benchmark::kMillisecond);
BENCHMARK(DetectionAndEyes)->Unit(benchmark::kMillisecond);
BENCHMARK(Coding)->Unit(benchmark::kMillisecond);
BENCHMARK(Identification)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
