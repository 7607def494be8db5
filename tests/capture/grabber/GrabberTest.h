// What the grabber's tests share: synthetic cameras under a platform root
// of the test's own (from the DirectShow layer's fixture), grabbers made by
// the library's factory, and a sink that records the frames it is handed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "capture/CaptureObjects.h"
#include "capture/IVideoGrabber2.h"
#include "platform/dshow/DShowTest.h"

struct GrabbedFrame {
  capture::FrameFormat format;
  std::int32_t dataSize;
  std::int64_t timestamp;
  capture::FrameSourceId source;
};

class FrameSink final : public capture::IVideoCallback {
 public:
  void OnFrame(capture::IFrameImageData* frame) override {
    {
      std::lock_guard guard(lock_);
      frames_.push_back({*frame->GetFormat(0), frame->GetDataSize(), frame->GetTimestamp(),
                         frame->GetSourceId()});
    }
    arrived_.notify_all();
  }

  // Waits (host time, bounded) until `count` frames came.
  std::vector<GrabbedFrame> WaitFor(std::size_t count) {
    std::unique_lock guard(lock_);
    arrived_.wait_for(guard, std::chrono::seconds(30), [&] { return frames_.size() >= count; });
    return frames_;
  }
  std::size_t Count() {
    std::lock_guard guard(lock_);
    return frames_.size();
  }

 private:
  std::mutex lock_;
  std::condition_variable arrived_;
  std::vector<GrabbedFrame> frames_;
};

// A grabber made by the factory, with its interfaces.
struct Grabber {
  Grabber() : object(capture::CreateCaptureObject("VideoGrabber2")) {
    if (object == nullptr) return;
    video = static_cast<capture::IVideoGrabber2*>(object->GetInterface("IVideoGrabber2"));
    properties = static_cast<capture::IVideoGrabber2Properties*>(
        object->GetInterface("IVideoGrabber2Properties"));
    devices = static_cast<capture::IVideoGrabber2Capabilities*>(
        object->GetInterface("IVideoGrabber2Capabilities"));
  }
  ~Grabber() {
    if (object != nullptr) object->Release();
  }
  Grabber(const Grabber&) = delete;
  Grabber& operator=(const Grabber&) = delete;

  capture::IBCommonObj* object;
  capture::IVideoGrabber2* video = nullptr;
  capture::IVideoGrabber2Properties* properties = nullptr;
  capture::IVideoGrabber2Capabilities* devices = nullptr;
};

class GrabberTest : public DShowTest {};
