// What tests and tools do with the capture sources behind the device
// enumerator.
//
// Synthetic cameras: one per file devices/cameras/NAME.camera below the
// platform root, in file-name order before the V4L2 cameras. The
// environment variable GLIMRA_CAPTURE_SOURCES lists the providers used
// (default "synthetic,v4l2").
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/DShowApi.h"

namespace platform::dshow {

// The providers, comma-separated: "synthetic", "v4l2".
inline constexpr char kCaptureSourcesVariable[] = "GLIMRA_CAPTURE_SOURCES";

// Unplugs (false) or replugs (true) the synthetic camera of file NAME.camera:
// an unplugged camera delivers no more samples, its graph gets
// EC_DEVICE_LOST, enumerations leave it out and its filter's Run fails
// until it is replugged. False when no camera of that name was listed.
WINDSHOWAPI bool SetCapturePresent(std::string_view name, bool present);

// When the latest stream of the synthetic camera of file NAME.camera began,
// on the platform clock: its frame n is due n periods later. None when the
// camera has not streamed.
WINDSHOWAPI std::optional<std::chrono::nanoseconds> CaptureStreamStart(std::string_view name);

}  // namespace platform::dshow
