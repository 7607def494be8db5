// The frames every side of the delivery benchmark works on: the synthetic
// camera's photo scene over thirty photos of the shared data, each marked
// with its own grey level in its top-left corner so that a delivered frame
// tells which photo (and so which of the last thirty frames) it shows; the
// scene's frames encoded as the camera sends them, written once into an AVI
// file for the peers.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "sources/CaptureSource.h"

namespace capturebench {

inline constexpr int kMarkedPhotos = 30;
inline constexpr int kFramesPerRun = 300;
inline constexpr double kRate = 30.0;
inline constexpr std::chrono::nanoseconds kPeriod{33'333'333};

// Writes the thirty marked photos into `folder`; false when the shared
// data's photos cannot be read.
bool WriteMarkedPhotos(const std::filesystem::path& folder);

// The camera file line "Formats = ..." for the format, e.g. "MJPG 640x480@30".
std::string FormatText(const platform::dshow::sources::CaptureFormat& format);

// The synthetic camera's own CPU seconds (one thread), which a real camera
// would spend outside the process: opening its scene (reading and scaling
// the photos, once per capture) and drawing and encoding kFramesPerRun
// frames.
struct CameraCost {
  double openSeconds = 0;
  double framesSeconds = 0;
};

// The scene's first kFramesPerRun frames as the camera encodes them, written
// into an AVI file, and what the camera spent on them. False when a step
// fails.
bool WriteCameraFrames(const std::filesystem::path& photos,
                       const platform::dshow::sources::CaptureFormat& format,
                       const std::filesystem::path& avi, CameraCost& cost);

// The photo (0 to 29) that an RGB frame, rows top first, shows by its mark;
// -1 when the mark is not one of the thirty levels.
int MarkedPhoto(const std::uint8_t* rgb, std::int64_t stride, std::int64_t width,
                std::int64_t height);

}  // namespace capturebench
