// One run of a synthetic camera: frame n is due n periods after the
// start on the platform clock (later by a stall from its frame on), made
// from the scene when it is due.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/CaptureSources.h"
#include "sources/CaptureSource.h"
#include "sources/synthetic/CameraFile.h"
#include "sources/synthetic/FrameEncoder.h"
#include "sources/synthetic/Scene.h"

namespace platform::dshow::sources::synthetic {

// What a camera's latest stream tells of the frames it made.
struct FramesMadeRecord {
  std::mutex lock;
  CaptureFramesMade frames;
};

class SyntheticStream final : public CaptureStream {
 public:
  // `made` is told of every frame as it is made.
  SyntheticStream(const CaptureFormat& format, const Faults& faults,
                  std::shared_ptr<std::atomic<bool>> present, std::unique_ptr<SceneRenderer> scene,
                  std::shared_ptr<FramesMadeRecord> made);

  FrameStatus NextFrame(std::span<BYTE> buffer, LONG& length, REFERENCE_TIME& time) override;
  void Interrupt() override;

 private:
  // False when Interrupt came first.
  bool WaitUntil(std::chrono::nanoseconds due);

  CaptureFormat format_;
  Faults faults_;
  std::shared_ptr<std::atomic<bool>> present_;
  std::unique_ptr<SceneRenderer> scene_;
  std::shared_ptr<FramesMadeRecord> made_;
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
