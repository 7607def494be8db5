// camera-probe: lists SensorHub's cameras and their formats, streams frames
// from one of them, writes the last as a PNG file and, with --extract, runs
// them through the face library's stream extraction with the liveness
// check. See README.md.
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "cameraroad/CameraFrames.h"
#include "cameraroad/FaceStream.h"

namespace {

struct Options {
  NInt camera = 0;
  int frames = 12;
  std::string png = "camera-probe.png";
  bool extract = false;
  double threshold = 50;  // the extractor's own default
};

int Usage() {
  std::cerr << "usage: camera-probe [--camera INDEX] [--frames N] [--png FILE] [--extract]"
               " [--threshold 0-100]\n";
  return 2;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int at = 1; at < argc; ++at) {
    const std::string_view option = argv[at];
    if (option == "--extract") {
      options.extract = true;
      continue;
    }
    if (at + 1 >= argc) return false;
    const char* value = argv[++at];
    char* end = nullptr;
    if (option == "--camera") {
      options.camera = static_cast<NInt>(std::strtol(value, &end, 10));
    } else if (option == "--frames") {
      options.frames = static_cast<int>(std::strtol(value, &end, 10));
      if (options.frames < 1 || options.frames > 100000) return false;
    } else if (option == "--threshold") {
      options.threshold = std::strtod(value, &end);
      if (options.threshold < 0 || options.threshold > 100) return false;
    } else if (option == "--png") {
      options.png = value;
      continue;
    } else {
      return false;
    }
    if (end == value || *end != '\0') return false;
  }
  return true;
}

int Failed(const char* what, NResult result) {
  std::cerr << what << " failed with " << result << "\n";
  return 1;
}

int Probe(const Options& options) {
  NResult result = cameraroad::ListCameras(std::cout);
  if (NFailed(result)) return Failed("listing the cameras", result);
  HCamera camera = nullptr;
  if (NFailed(result = CameraManGetCamera(options.camera, &camera))) {
    return Failed("choosing the camera", result);
  }
  if (NFailed(result = CameraStartCapturing(camera))) return Failed("starting capture", result);
  std::vector<cameraroad::Owned> frames;
  result = cameraroad::GrabFrames(camera, options.frames, frames);
  CameraStopCapturing(camera);
  std::cout << frames.size() << " frame(s) captured\n";
  if (NFailed(result)) return Failed("capturing", result);
  if (NFailed(result = cameraroad::SavePng(frames.back().get(), options.png))) {
    return Failed("writing the last frame", result);
  }
  std::cout << "last frame written to " << options.png << "\n";
  if (!options.extract) return 0;
  cameraroad::StreamOutcome outcome;
  if (NFailed(result = cameraroad::ExtractLiveFace(frames, options.threshold, outcome))) {
    return Failed("the stream extraction", result);
  }
  std::cout << "stream status " << outcome.status << ", base frame " << outcome.baseFrameIndex
            << (outcome.faceTemplate ? ", template made\n" : ", no template\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return Usage();
  const NResult result = CameraManInitialize();
  if (NFailed(result)) return Failed("initialising the camera manager", result);
  const int status = Probe(options);
  CameraManUninitialize();
  return status;
}
