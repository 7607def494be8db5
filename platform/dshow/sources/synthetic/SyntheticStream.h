// One run of a synthetic camera: frame n is due n periods after the
// start on the platform clock (later by a stall from its frame on), made
// from the scene when it is due.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "sources/CaptureSource.h"
#include "sources/synthetic/CameraFile.h"
#include "sources/synthetic/FrameEncoder.h"
#include "sources/synthetic/Scene.h"

namespace platform::dshow::sources::synthetic {

class SyntheticStream final : public CaptureStream {
 public:
  SyntheticStream(const CaptureFormat& format, const Faults& faults,
                  std::shared_ptr<std::atomic<bool>> present, std::unique_ptr<SceneRenderer> scene);

  FrameStatus NextFrame(std::span<BYTE> buffer, LONG& length, REFERENCE_TIME& time) override;
  void Interrupt() override;

  // When the stream began: frame 0 is due then.
  std::chrono::nanoseconds Start() const { return start_; }

 private:
  // False when Interrupt came first.
  bool WaitUntil(std::chrono::nanoseconds due);

  CaptureFormat format_;
  Faults faults_;
  std::shared_ptr<std::atomic<bool>> present_;
  std::unique_ptr<SceneRenderer> scene_;
  FrameEncoder encoder_;
  Canvas canvas_;
  std::chrono::nanoseconds start_;
  std::chrono::nanoseconds period_;
  std::uint64_t index_ = 0;

  std::mutex lock_;
  std::condition_variable interrupted_;
  bool stopping_ = false;
};

}  // namespace platform::dshow::sources::synthetic
