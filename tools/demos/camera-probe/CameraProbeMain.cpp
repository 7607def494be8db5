// camera-probe: lists SensorHub's cameras and their formats, streams frames
// from one of them, writes the last as a PNG file and, with --extract, runs
// them through the face library's stream extraction with the liveness
// check. See README.md.
#include <iostream>
#include <string>
#include <vector>

#include "cameraroad/CameraFrames.h"
#include "cameraroad/FaceStream.h"
#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/ResultText.h"
#include "camera-probe/PlatformDiagnostics.h"

namespace {

constexpr char kTool[] = "camera-probe";

struct Options {
  NInt camera = 0;
  int frames = 12;
  std::string png = "camera-probe.png";
  bool extract = false;
  double threshold = 50;  // the extractor's own LivenessThreshold
};

// A failed call: what was being done, to which camera or file, and the
// library's text of the code.
int Failed(const std::string& what, NResult result) {
  commandline::Complain(kTool, what, commandline::ResultText(result));
  return commandline::kExitFailed;
}

// Runs between the initialising and uninitialising of the camera manager. Each step returns at the
// first failure, so later steps can rely on earlier ones. The frames and the stream outcome are
// locals, released on return and so before the manager is uninitialised.
int Probe(const Options& options) {
  NResult result = cameraroad::ListCameras(std::cout);
  if (NFailed(result)) return Failed("listing the cameras", result);
  const std::string camera = "camera " + std::to_string(options.camera);
  NInt count = 0;
  if (NFailed(result = CameraManGetCameraCount(&count))) return Failed("counting the cameras", result);
  // The option parser bounds the index only to 0 to 1000, so the real count is checked here. With
  // 2 cameras, index 2 is refused with the range 0 to 1; with none the text differs, since the
  // range would read 0 to -1.
  if (options.camera >= count) {
    commandline::Complain(kTool, "--camera",
                          count == 0 ? "no camera found" : camera + " is not listed (0 to " + std::to_string(count - 1) + ")");
    return commandline::kExitFailed;
  }
  HCamera hCamera = nullptr;
  if (NFailed(result = CameraManGetCamera(options.camera, &hCamera))) {
    return Failed(camera + ": choosing it", result);
  }
  if (NFailed(result = CameraStartCapturing(hCamera))) return Failed(camera + ": starting capture", result);
  std::vector<cameraroad::Owned> frames;
  result = cameraroad::GrabFrames(hCamera, options.frames, frames);
  // Comes before result is examined, so that capture stops on the failure path too.
  CameraStopCapturing(hCamera);
  // Printed ahead of the check, so a failed run still shows how many frames arrived.
  std::cout << frames.size() << " frame(s) captured\n";
  if (NFailed(result)) return Failed(camera + ": capturing", result);
  // back() needs at least one frame: --frames has a minimum of 1, and a failed grab has already
  // returned.
  if (NFailed(result = cameraroad::SavePng(frames.back().get(), options.png))) {
    return Failed(options.png + ": writing the last frame", result);
  }
  std::cout << "last frame written to " << options.png << "\n";
  if (!options.extract) return commandline::kExitDone;
  cameraroad::StreamOutcome outcome;
  if (NFailed(result = cameraroad::ExtractLiveFace(frames, options.threshold, outcome))) {
    return Failed(camera + ": the stream extraction", result);
  }
  // A stream that yields no template still counts as done; only a failed call changes the exit
  // code.
  std::cout << "stream status " << outcome.status << ", base frame " << outcome.baseFrameIndex
            << (outcome.faceTemplate ? ", template made\n" : ", no template\n");
  return commandline::kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  commandline::Options line(kTool,
                            "Lists SensorHub's cameras and their formats, streams frames from one of them,\n"
                            "writes the last as a PNG file and, with --extract, runs them through the face\n"
                            "library's stream extraction with the liveness check.");
  line.Number<NInt>("--camera", "INDEX", "the camera, by its place in the list", &options.camera, 0, 1000);
  line.Number("--frames", "N", "frames to capture", &options.frames, 1, 100000);
  line.Text("--png", "FILE", "where the last frame is written", &options.png);
  line.Flag("--extract", "runs the frames through the stream extraction", &options.extract);
  line.Number("--threshold", "T", "the liveness threshold of the stream extraction (0 to 100)",
              &options.threshold, 0.0, 100.0);
  // A value from Parse is an exit code, returned before the diagnostics sink or the camera manager
  // is touched.
  if (const auto exit = line.Parse(argc, argv)) return *exit;
  // Declared ahead of Run and destroyed after it, so messages from initialising and uninitialising
  // the manager are caught as well.
  const cameraprobe::PlatformDiagnostics diagnostics;
  return commandline::Run(kTool, [&] {
    const NResult result = CameraManInitialize();
    if (NFailed(result)) return Failed("initialising the camera manager", result);
    // The status is kept rather than returned at once, so that a failed probe also reaches
    // CameraManUninitialize.
    const int status = Probe(options);
    CameraManUninitialize();
    return status;
  });
}
