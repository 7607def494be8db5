// A synthetic camera that shows a person: a camera file below a platform
// root whose photos scene frames the photo of whoever was presented last,
// and the framing it gives them, which the service double's face mode
// enrols its photos with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace facecamera {

// How the camera frames a person: the photo fitted into `photoPercent` of
// the frame in front of a softly textured wall, after `emptyFrames` of the
// wall alone (the person sitting down), drifting up to `sideways` pixels
// left and right and `upAndDown` up and down, a pixel a frame, as someone
// holding still does.
struct Framing {
  std::int32_t width = 640;
  std::int32_t height = 480;
  std::int32_t framesPerSecond = 25;
  std::uint32_t photoPercent = 70;
  std::uint32_t emptyFrames = 8;
  std::uint32_t sideways = 8;
  std::uint32_t upAndDown = 4;
};

struct CameraSetup {
  std::string friendlyName = "Front camera";
  // The format the camera delivers, a camera file's word for it: "YUY2",
  // as webcams send, or "RGB24".
  std::string format = "YUY2";
  Framing framing;
  // Frames the camera delivers in a run before it is unplugged.
  std::optional<std::uint64_t> unplugAfter;
};

class FaceCamera {
 public:
  // Writes devices/cameras/<name>.camera below the platform root `root`
  // and the empty folder of the photo it shows; the camera cannot start
  // until a person is presented. Throws std::runtime_error when they
  // cannot be written.
  FaceCamera(const std::filesystem::path& root, const std::string& name,
             const CameraSetup& setup = {});

  // The person in front of the camera from its next start on: the photo (a
  // PGM or any file the image library reads) as PNG in the camera's folder.
  // Throws std::runtime_error when it cannot be read or written.
  void Present(const std::filesystem::path& photo) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace facecamera
