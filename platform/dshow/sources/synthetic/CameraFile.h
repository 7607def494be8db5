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
  std::string folder;    // host path of the photos
  std::uint32_t hold = 30;   // frames each photo stays
  std::uint32_t motion = 0;  // pixels each photo moves to and fro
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

// The description, or nullopt with `error` naming the file and line of
// the first fault: an unknown key, a bad value, an unreadable photo folder.
std::optional<CameraDescription> ReadCameraFile(const std::string& path, std::string& error);

}  // namespace platform::dshow::sources::synthetic
