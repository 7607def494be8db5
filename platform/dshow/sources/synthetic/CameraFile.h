// A synthetic camera's description, read from its `key = value` file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sources/CaptureSource.h"

namespace platform::dshow::sources::synthetic {

struct Scene {
  enum class Kind { kPattern, kPhotos } kind = Kind::kPattern;
  // What the photos stand in front of: a dark ground, or a softly textured
  // wall as behind a person at a desk.
  enum class Ground { kDark, kWall } ground = Ground::kDark;
  std::string folder;    // host path of the photos
  std::uint32_t hold = 30;   // frames each photo stays
  std::uint32_t motion = 0;  // pixels each photo moves sideways, to and fro
  std::uint32_t lift = 0;    // pixels each photo moves up and down
  std::uint32_t photoSize = 100;   // percent of the frame's sides a photo fits into
  std::uint32_t emptyFrames = 0;   // frames of the ground alone before the first photo
};

struct Stall {
  std::uint64_t frame;
  std::uint32_t milliseconds;
};

struct Faults {
  std::optional<std::uint64_t> unplugAfter;  // frames delivered before the camera goes
  std::optional<Stall> stall;
  std::optional<std::uint64_t> corruptEvery;  // every n-th frame is broken
  std::optional<double> actualRate;           // the rate frames really come at
  bool bindFails = false;
};

struct CameraDescription {
  std::string name;  // the file name without ".camera"
  std::optional<std::wstring> friendlyName;
  std::vector<CaptureFormat> formats;
  Scene scene;
  std::array<std::optional<PropertyRange>, kProcAmpProperties> procAmp;
  std::array<std::optional<PropertyRange>, kCameraControlProperties> cameraControl;
  bool hasCameraControl = true;
  Faults faults;
};

// What is wrong with a camera file: its first bad line, with the key, its
// value and what the key expects ("Scene = photos /x: the photos folder does
// not exist"), or a fault of the whole file (no Formats line, a file that
// cannot be read).
struct CameraFileProblem {
  int line = 0;  // from 1; 0 for the whole file
  std::string what;
};

// The description, or nullopt with the problem.
std::optional<CameraDescription> ReadCameraFile(const std::string& path,
                                                CameraFileProblem& problem);

}  // namespace platform::dshow::sources::synthetic
