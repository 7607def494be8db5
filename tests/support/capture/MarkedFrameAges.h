// The ages of the frames a caller receives from a synthetic camera that
// marks frame n with n % marks (as the delivery benchmark's photo scene
// does): from the moment the camera made each frame, as the camera tells
// it. A caller's own clock cannot stand in: counted from a moment after
// the stream began, a frame that arrived at once seems due only after it
// arrived and is taken for the one with its mark `marks` frames earlier;
// counted from when frames were due, a camera that fell behind (an
// in-process one on a busy core) adds its own lateness. A frame received
// `marks` frames or more after it was made reads as a later one's.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/CaptureSources.h"

namespace capturetest {

class MarkedFrameAges {
 public:
  MarkedFrameAges(std::string camera, int marks) : camera_(std::move(camera)), marks_(marks) {}

  // How many frames the camera's latest stream has made.
  std::uint64_t FramesMade() {
    return platform::dshow::ReadCaptureFramesMade(camera_, frames_) ? frames_.count : 0;
  }

  // The age at `now` of the frame with the mark: of the last frame with the
  // mark that was made by then. None when the camera keeps no such frame.
  std::optional<std::chrono::nanoseconds> AgeOf(int mark, std::chrono::nanoseconds now) {
    const auto made = static_cast<std::int64_t>(FramesMade());
    const auto kept = static_cast<std::int64_t>(platform::dshow::kCaptureFramesKept);
    const std::int64_t last = made - 1;
    for (std::int64_t frame = last - ((last - mark) % marks_ + marks_) % marks_;
         frame >= 0 && frame > last - kept; frame -= marks_) {
      const std::chrono::nanoseconds at = frames_.made[static_cast<std::size_t>(frame % kept)];
      if (at <= now) return now - at;
    }
    return std::nullopt;
  }

 private:
  std::string camera_;
  int marks_;
  platform::dshow::CaptureFramesMade frames_;
};

}  // namespace capturetest
