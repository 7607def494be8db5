// The peers of the delivery benchmark: the camera's frames read back from
// the AVI file, paced to 30 frames a second, decoded on one thread into
// 24-bit colour by a plain libavformat/libavcodec/libswscale loop and by
// OpenCV's VideoCapture (CAP_FFMPEG).
#pragma once

#include <chrono>
#include <filesystem>
#include <vector>

namespace capturebench {

struct DeliveryRun {
  double cpuSeconds = 0;  // every thread of the process
  int frames = 0;         // delivered
  std::vector<std::chrono::nanoseconds> ages;
};

// False when the file cannot be opened or decoded.
bool RunPlainLoop(const std::filesystem::path& avi, DeliveryRun& run);
bool RunOpenCvCapture(const std::filesystem::path& avi, DeliveryRun& run);

}  // namespace capturebench
