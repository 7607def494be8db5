// Pictures for a person to look at, written as PNG files by the road
// measurements: their charts and overlays.
#pragma once

#include <string>

#include <opencv2/core.hpp>

namespace roadfigures {

// Writes an 8-bit gray or BGR picture to path as a PNG; throws
// std::runtime_error naming the path and, where the system gave one, the
// reason when it cannot. OpenCV's own warning about the failure stays out
// of a tool's output when the tool quiets it at its start
// (commandline::QuietPeerLog).
void WritePicture(const std::string& path, const cv::Mat& picture);

}  // namespace roadfigures
