// The process-wide list of video capture devices that every grabber shares:
// built once while any grabber lives, indexed by device index, counting
// only devices whose filter could be bound, in enumeration order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ComRef.h"
#include "platform/StrmIf.h"
#include "proxy/IProxyTransform.h"

namespace capture::grabber {

// What a grabber records about the device it opened. Width, height and rate
// first hold the request, then the format the device actually delivers.
struct CaptureDeviceEntry {
  std::int32_t inUse = 0;
  proxy::ProxyTransformCallback frameHook = nullptr;
  LONG_PTR hookData = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  float rate = 0;
  std::int32_t bitsPerPixel = 0;
  std::int32_t compression = 0;
};

class CaptureDeviceList {
 public:
  static CaptureDeviceList& Instance();

  // Counts a grabber in; the first initialises COM for the thread.
  void AddGrabber();
  // Counts a grabber out; the last empties the list, releases the
  // enumerators and uninitialises COM.
  void RemoveGrabber();

  // The device count, or -1 when the enumerators cannot be made.
  std::int32_t Build();

  std::int32_t Count() const { return static_cast<std::int32_t>(filters_.size()); }
  bool Holds(std::int32_t device) const { return device >= 0 && device < Count(); }
  IMoniker* Moniker(std::int32_t device) const { return monikers_[Index(device)].Get(); }
  IBaseFilter* Filter(std::int32_t device) const { return filters_[Index(device)].Get(); }
  CaptureDeviceEntry& Entry(std::int32_t device) { return entries_[Index(device)]; }

 private:
  CaptureDeviceList() = default;
  ~CaptureDeviceList();
  static std::size_t Index(std::int32_t device) { return static_cast<std::size_t>(device); }
  void Clear();

  platform::ComRef<ICreateDevEnum> deviceEnumerator_;
  platform::ComRef<IEnumMoniker> monikerEnumerator_;
  std::vector<platform::ComRef<IMoniker>> monikers_;
  std::vector<platform::ComRef<IBaseFilter>> filters_;
  std::vector<CaptureDeviceEntry> entries_;
  std::int32_t liveGrabbers_ = 0;
};

}  // namespace capture::grabber
