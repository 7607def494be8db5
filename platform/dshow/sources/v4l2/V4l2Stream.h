// Streaming from a V4L2 node: four memory-mapped buffers, each frame
// waited for with poll and a time-out, so that a stop is seen.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sources/CaptureSource.h"
#include "sources/v4l2/V4l2Node.h"

namespace platform::dshow::sources::v4l2 {

class V4l2Stream final : public CaptureStream {
 public:
  // `swapRedBlue` for nodes whose 24-bit pixels are R, G, B.
  V4l2Stream(std::unique_ptr<V4l2Node> node, const CaptureFormat& format, bool swapRedBlue);
  ~V4l2Stream() override;

  // Maps the buffers and starts streaming; a failure result when the node
  // refuses.
  HRESULT Start(std::uint32_t pixelFormat);

  FrameStatus NextFrame(std::span<BYTE> buffer, LONG& length, REFERENCE_TIME& time) override;
  void Interrupt() override { stopping_ = true; }

 private:
  struct Mapping {
    void* address;
    std::size_t length;
  };

  std::unique_ptr<V4l2Node> node_;
  CaptureFormat format_;
  bool swapRedBlue_;
  std::vector<Mapping> mappings_;
  bool streaming_ = false;
  std::atomic<bool> stopping_{false};
  std::int64_t firstStamp_ = -1;  // microseconds
};

}  // namespace platform::dshow::sources::v4l2
