// What tests and tools do with the capture sources behind the device
// enumerator.
//
// Synthetic cameras: one per file devices/cameras/NAME.camera below the
// platform root, in file-name order before the V4L2 cameras. The
// environment variable GLIMRA_CAPTURE_SOURCES lists the providers used
// (default "synthetic,v4l2").
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DShowApi.h"

namespace platform::dshow {

// The providers, comma-separated: "synthetic", "v4l2".
inline constexpr char kCaptureSourcesVariable[] = "GLIMRA_CAPTURE_SOURCES";

// A camera file that the enumeration leaves out, and why.
struct UnusableCaptureSource {
  std::string file;     // its host path
  std::string problem;  // "line 3: Scene = photos /x: the photos folder does not exist"
};

// The camera files that the device enumerator leaves out, read as they are
// now, in file-name order; none when GLIMRA_CAPTURE_SOURCES leaves the
// synthetic cameras out. A file that cannot be used is no device, so the
// enumeration itself cannot say why it is missing; the camera module asks
// here and tells its caller.
WINDSHOWAPI std::vector<UnusableCaptureSource> ListUnusableCaptureSources();

// Unplugs (false) or replugs (true) the synthetic camera of file NAME.camera:
// an unplugged camera delivers no more samples, its graph gets
// EC_DEVICE_LOST, enumerations leave it out and its filter's Run fails
// until it is replugged. False when no camera of that name was listed.
WINDSHOWAPI bool SetCapturePresent(std::string_view name, bool present);

// The frames the latest stream of a synthetic camera has made: how many,
// and when (platform clock) each of the last kCaptureFramesKept was made,
// frame n at made[n % kCaptureFramesKept].
inline constexpr std::size_t kCaptureFramesKept = 64;
struct CaptureFramesMade {
  std::uint64_t count = 0;
  std::array<std::chrono::nanoseconds, kCaptureFramesKept> made{};
};

// Copies those of the synthetic camera of file NAME.camera; false when the
// camera has not streamed.
WINDSHOWAPI bool ReadCaptureFramesMade(std::string_view name, CaptureFramesMade& frames);

}  // namespace platform::dshow
