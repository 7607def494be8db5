// Face detection per 640 x 480 frame: NleDetectFaces with an extractor's
// default settings (faces whose eyes are at least 40 pixels apart, the
// upright cascade, the favoured largest face) against OpenCV's
// CascadeClassifier::detectMultiScale with haarcascade_frontalface_alt, both
// on one thread, on the same frames in the same run. OpenCV scans with the
// same step between scales (1.26) and the same smallest window (96 pixels,
// the window of our smallest face box), and groups its windows as usual
// (three neighbours).
//
// Two frames: an MTFL face enlarged four times into a frame of smooth
// shapes over fine noise, and the frame without the face. Rates are frames
// per second; counter "faces" is the number of faces each side reports.
#include <opencv2/core.hpp>
#include <opencv2/objdetect.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DetectionFrame.h"
#include "NLExtractor.h"
#include "NMemory.h"
#include "NleFaceDetection.h"
#include "facetest/FacePhotos.h"
#include "support/PeerComparison.h"

namespace {

constexpr bench::RateUnit kFrames = {"frames", "frame/s", 1};
constexpr double kScaleStep = 1.26;
constexpr int kSmallestWindow = 96;
constexpr int kPeerNeighbours = 3;
const char* const kPeerCascade = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt.xml";

facetest::GrayPhoto FacelessFrame() {
  return {facebench::kFrameWidth, facebench::kFrameHeight, facebench::MakeFramePixels(640480)};
}

facetest::GrayPhoto FaceFrame() {
  const auto faces =
      facetest::LoadMtflFaces(std::filesystem::path(GLIMRA_SHARED_DATA_DIR) / "faces/mtfl", 1);
  bench::Check(!faces.empty(), "loading an MTFL face of the shared test data");
  facetest::GrayPhoto frame = FacelessFrame();
  facetest::PasteInto(frame, facetest::Enlarge(faces[0].photo, 4), 160, 80);
  return frame;
}

void OursDetect(benchmark::State& state, const facetest::GrayPhoto* frame) {
  HNLExtractor hExtractor = nullptr;
  bench::Check(NleCreate(&hExtractor) == N_OK, "NleCreate");
  const facebench::FrameImage image(facetest::MakeImage(*frame));
  NInt count = 0;
  for (auto _ : state) {
    NleFace* faces = nullptr;
    bench::Check(NleDetectFaces(hExtractor, image.get(), &count, &faces) == N_OK,
                 "NleDetectFaces");
    NFree(faces);
  }
  NObjectFree(hExtractor);
  bench::CountUnits(state, kFrames, 1);
  state.counters["faces"] = count;
}

void PeerDetect(benchmark::State& state, const facetest::GrayPhoto* frame) {
  cv::CascadeClassifier classifier;
  bench::Check(classifier.load(kPeerCascade), "loading haarcascade_frontalface_alt");
  const cv::Mat pixels(frame->height, frame->width, CV_8UC1,
                       const_cast<uint8_t*>(frame->pixels.data()));
  std::vector<cv::Rect> faces;
  for (auto _ : state) {
    classifier.detectMultiScale(pixels, faces, kScaleStep, kPeerNeighbours, 0,
                                cv::Size(kSmallestWindow, kSmallestWindow));
    benchmark::DoNotOptimize(faces.data());
  }
  bench::CountUnits(state, kFrames, 1);
  state.counters["faces"] = static_cast<double>(faces.size());
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter, const facetest::GrayPhoto& face,
                        const facetest::GrayPhoto& faceless) {
  const struct {
    const char* name;
    const facetest::GrayPhoto* frame;
  } frames[] = {{"face", &face}, {"faceless", &faceless}};
  for (const auto& frame : frames) {
    const std::string ours = std::string("DetectFaces/") + frame.name + "/ours";
    const std::string peer = std::string("DetectFaces/") + frame.name + "/opencv";
    benchmark::RegisterBenchmark(ours.c_str(), OursDetect, frame.frame)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(peer.c_str(), PeerDetect, frame.frame)
        ->Unit(benchmark::kMillisecond);
    reporter.Compare({std::string("Face detection, 640x480 ") + frame.name +
                          " frame (detectMultiScale)",
                      ours, peer, "", "faces"});
  }
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  const facetest::GrayPhoto face = FaceFrame();
  const facetest::GrayPhoto faceless = FacelessFrame();
  return bench::RunComparisons(
      argc, argv,
      [&](bench::PeerRatioReporter& reporter) { RegisterBenchmarks(reporter, face, faceless); },
      kFrames);
}
