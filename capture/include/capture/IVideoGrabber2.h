// The interfaces of a video grabber: one capture device opened at a format,
// run and stopped, its camera properties, the device list's capabilities and
// the utilities. The capturer reaches its grabbers only through these.
#pragma once

#include <cstdint>

#include "capture/IBCommon.h"
#include "capture/IFrameImageData.h"

namespace capture {

// Where a grabber hands every frame, on its streaming thread. The record
// lives only for the call.
class IVideoCallback {
 public:
  virtual void OnFrame(IFrameImageData* frame) = 0;

 protected:
  ~IVideoCallback() = default;
};

// The capabilities of one device, owned by the caller, who ends them with
// Delete. Rows and capabilities are counted from 0.
class IMultipletCapabilities {
 public:
  virtual std::int32_t GetRowCount() = 0;
  virtual std::int32_t GetMultipletNameA(char* buffer) = 0;
  virtual std::int32_t GetMultipletNameW(char16_t* buffer) = 0;
  virtual std::int32_t GetRowNameA(std::int32_t row, char* buffer) = 0;
  virtual std::int32_t GetRowNameW(std::int32_t row, char16_t* buffer) = 0;
  virtual std::int32_t GetCapabilityCount(std::int32_t row) = 0;
  virtual bool IsRowInUse(std::int32_t row) = 0;
  virtual bool IsCurrentCapability(std::int32_t row, std::int32_t capability) = 0;
  virtual std::int32_t GetCapabilitySize(std::int32_t row, std::int32_t capability,
                                         std::int32_t* pWidth, std::int32_t* pHeight) = 0;
  virtual std::int32_t GetCapabilityRate(std::int32_t row, std::int32_t capability,
                                         float* pRate) = 0;
  virtual std::int32_t GetCapabilityLayout(std::int32_t row, std::int32_t capability,
                                           std::int32_t* pBits, std::int32_t* pPlanes,
                                           std::int32_t* pCompression) = 0;
  virtual void Delete() = 0;
  virtual ~IMultipletCapabilities() = default;
};

class IVideoGrabber2 : public IBCommon {
 public:
  // 0, or a negative value when the device cannot be opened as asked.
  virtual std::int32_t OpenByCapability(std::int32_t device, std::int32_t row,
                                        std::int32_t capability, float rate, std::int32_t width,
                                        std::int32_t height, IVideoCallback* sink) = 0;
  virtual std::int32_t Open(std::int32_t device, std::int32_t reserved, float rate,
                            std::int32_t width, std::int32_t height, IVideoCallback* sink) = 0;
  virtual std::int32_t Run() = 0;
  // Returns once no frame of this grabber reaches its sink any more.
  virtual std::int32_t Stop() = 0;
  virtual std::int32_t Pause() = 0;
  virtual std::int32_t Resume() = 0;
};

class IVideoGrabber2Utilities : public IBCommon {
 public:
  virtual std::int64_t GetCounter() = 0;
  virtual std::int64_t GetFrequency() = 0;
  virtual IFrameImageData* CreateFrameImageData() = 0;
  virtual std::int32_t ComInitialize(std::int32_t flag) = 0;
  virtual std::int32_t ComUninitialize(std::int32_t flag) = 0;
};

// Property numbers 1 to 10 are the video-processing properties, 4096 to 4102
// the camera-control ones; flags 1 automatic, 2 manual. Results are 0, -1
// (no property interfaces) or -2 (the device call failed).
class IVideoGrabber2Properties : public IBCommon {
 public:
  virtual std::int32_t SetProperty(std::int32_t reserved, std::int32_t property, std::int32_t value,
                                   std::int32_t flags) = 0;
  virtual std::int32_t GetProperty(std::int32_t reserved, std::int32_t property,
                                   std::int32_t* pValue, std::int32_t* pFlags) = 0;
  virtual std::int32_t GetPropertyRange(std::int32_t reserved, std::int32_t property,
                                        std::int32_t* pMin, std::int32_t* pMax, std::int32_t* pStep,
                                        std::int32_t* pDefault, std::int32_t* pCapsFlags) = 0;
  virtual std::int32_t ReservedProperty1() = 0;
  virtual std::int32_t ReservedProperty2() = 0;
};

class IVideoGrabber2Capabilities : public IBCommon {
 public:
  virtual std::int32_t GetDeviceCount() = 0;
  // A new description owned by the caller, or null.
  virtual IMultipletCapabilities* GetDeviceCapabilities(std::int32_t device) = 0;
};

}  // namespace capture
