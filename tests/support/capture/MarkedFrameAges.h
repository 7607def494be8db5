// The ages of the frames of a synthetic camera that marks frame n with
// n % marks (as the delivery benchmark's photo scene does): counted from
// the moment each frame was due, frame n being due n periods after the
// camera's stream began. That moment is the camera's own: one a caller
// takes after its start returns is later by however long the start took to
// return, and a frame that then seems due after it was delivered is taken
// for the one with its mark `marks` periods earlier. Ages of `marks`
// periods or more read `marks` periods less.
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
  MarkedFrameAges(std::string camera, std::chrono::nanoseconds period, int marks)
      : camera_(std::move(camera)), period_(period), marks_(marks) {}

  // Once the camera streams: takes when its stream began; false before.
  bool Begin() {
    start_ = platform::dshow::CaptureStreamStart(camera_);
    return start_.has_value();
  }

  // The frames due from the stream's start to `now`.
  std::int64_t FramesDue(std::chrono::nanoseconds now) const {
    return (now - *start_) / period_ + 1;
  }

  // The age at `now` of the frame with the mark: of the last frame with the
  // mark that was due by then.
  std::chrono::nanoseconds AgeOf(int mark, std::chrono::nanoseconds now) const {
    const std::int64_t last = FramesDue(now) - 1;
    const std::int64_t shown = last - ((last - mark) % marks_ + marks_) % marks_;
    return now - *start_ - period_ * shown;
  }

 private:
  std::string camera_;
  std::chrono::nanoseconds period_;
  int marks_;
  std::optional<std::chrono::nanoseconds> start_;
};

}  // namespace capturetest
