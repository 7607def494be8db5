// The capturer: several grabbers, one per capture device, whose independent
// frame streams it turns into frame sets, one frame per grabber, each the
// frame closest to a common moment. Results of the operations that return
// bool are true for a failure, whose status is the last status.
#pragma once

#include <cstdint>

#include "capture/IBCommon.h"
#include "capture/IFrameImageData.h"
#include "capture/IVideoGrabber2.h"

namespace capture {

// Copies a grabbed frame into a new record (source, on the grabber's
// stack, into destination). ProcessFrame gives true to refuse the frame.
class ICameraFrameProcessor {
 public:
  virtual bool ProcessFrame(IFrameImageData* destination, IFrameImageData* source) = 0;
  virtual bool BeginCapture(std::int32_t width, std::int32_t height) = 0;
  virtual bool EndCapture() = 0;

 protected:
  ~ICameraFrameProcessor() = default;
};

// What a caller implements to receive the gathering thread's frame sets.
class FrameSetHandler {
 public:
  virtual void OnFrameSet(IFrameImageData** set, std::int32_t count) = 0;
  virtual void BeginCapture(const std::int32_t* widths, const std::int32_t* heights,
                            std::int32_t count) = 0;
  virtual void EndCapture() = 0;

 protected:
  ~FrameSetHandler() = default;
};

// A slot's plain alternative to a processor: non-zero refuses the frame.
using FrameCallback = std::int32_t (*)(IFrameImageData* newFrame, IFrameImageData* source,
                                       void* data);
using FrameSetCallback = void (*)(IFrameImageData** set, std::int32_t count, void* userData);
// Makes a grabber object; the capturer owns what it gives.
using GrabberFactory = IBCommonObj* (*)(void* argument);

class ICapturer2 : public IBCommon {
 public:
  // The Open forms throw (an int) when a device cannot be opened; the
  // capturer is then closed with status -1.
  virtual void OpenByCapabilities(std::int32_t count, const std::int32_t* devices,
                                  const std::int32_t* rows, const std::int32_t* capabilities,
                                  ICameraFrameProcessor* const* processors) = 0;
  virtual void Open(std::int32_t count, const std::int32_t* devices, float rate,
                    const std::int32_t* widths, const std::int32_t* heights,
                    ICameraFrameProcessor* const* processors) = 0;
  virtual void Open(std::int32_t count, const std::int32_t* devices, float rate,
                    const std::int32_t* widths, const std::int32_t* heights) = 0;
  virtual void Open(std::int32_t count, const std::int32_t* devices, float rate, std::int32_t width,
                    std::int32_t height) = 0;
  virtual void Open(std::int32_t count, float rate, std::int32_t width, std::int32_t height) = 0;
  virtual void Open(std::int32_t count) = 0;
  virtual void Close() = 0;
  virtual void SetGrabberFactory(GrabberFactory factory, void* argument) = 0;
  virtual bool SetFrameCallbacks(std::int32_t count, const FrameCallback* callbacks,
                                 void* const* data) = 0;
  virtual bool SetFrameProcessors(std::int32_t count, ICameraFrameProcessor* const* processors) = 0;
  // The property operations return the grabber's result (0, -1, -2) or a
  // refusal's status (2, 4).
  virtual std::int32_t SetProperty(std::int32_t slot, std::int32_t reserved, std::int32_t property,
                                   std::int32_t value, std::int32_t flags) = 0;
  virtual std::int32_t GetProperty(std::int32_t slot, std::int32_t reserved, std::int32_t property,
                                   std::int32_t* pValue, std::int32_t* pFlags) = 0;
  virtual std::int32_t GetPropertyRange(std::int32_t slot, std::int32_t reserved,
                                        std::int32_t property, std::int32_t* pMin,
                                        std::int32_t* pMax, std::int32_t* pStep,
                                        std::int32_t* pDefault, std::int32_t* pCapsFlags) = 0;
  virtual std::int32_t GetGrabberCount() = 0;
  virtual std::int32_t GetDeviceCount() = 0;
  virtual IMultipletCapabilities* GetDeviceCapabilities(std::int32_t device) = 0;
  // Access to the held frame set; null with status 4 or 2 when refused.
  virtual FrameFormat* GetFrameFormat(std::int32_t slot, std::int32_t index) = 0;
  virtual void* GetFramePlane(std::int32_t slot, std::int32_t plane) = 0;
  virtual HNImage GetFrameImage(std::int32_t slot, std::int32_t plane) = 0;
  virtual bool WaitForFrameSet() = 0;
  virtual bool ReleaseFrameSet() = 0;
  virtual bool Start() = 0;
  virtual bool Stop() = 0;
  virtual bool Reserved1() = 0;
  virtual bool Reserved2() = 0;
  virtual bool StartWithHandler(FrameSetHandler* handler) = 0;
  virtual bool StartWithCallback(FrameSetCallback callback, void* userData) = 0;
  virtual bool StopThread() = 0;
  virtual std::int32_t ComInitialize() = 0;
  virtual std::int32_t ComUninitialize() = 0;
  virtual void ReleaseHeldFrameSet() = 0;
};

// The performance counter that stamps the frames, and its frequency.
class ICapturer2Utilities : public IBCommon {
 public:
  virtual std::int64_t GetCounter() = 0;
  virtual std::int64_t GetFrequency() = 0;
};

}  // namespace capture
