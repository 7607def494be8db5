// A drawn canvas written in a capture format, as a camera delivers it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sources/CaptureSource.h"
#include "sources/synthetic/Canvas.h"

namespace platform::dshow::sources::synthetic {

class FrameEncoder {
 public:
  explicit FrameEncoder(const CaptureFormat& format) : format_(format) {}

  // The bytes written, or -1 when they do not fit `out`.
  std::int64_t Encode(const Canvas& canvas, std::span<BYTE> out);
  // Breaks an encoded frame as a bad transfer would: a motion-JPEG frame
  // gets a marker in its entropy-coded segment, a raw frame loses half
  // its bytes. Returns the new length.
  std::int64_t Corrupt(std::span<BYTE> frame, std::int64_t length) const;

 private:
  CaptureFormat format_;
  std::vector<BYTE> jpeg_;  // the compressor's output, reused frame to frame
};

}  // namespace platform::dshow::sources::synthetic
