// The capture-source interface behind the system device enumerator: the
// providers list devices; a device has its formats, its property ranges
// and opens streams; a stream hands out frames to the source filter's one
// streaming thread.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/StrmIf.h"

namespace platform::dshow::sources {

enum class Subtype { kRgb24, kRgb24TopDown, kRgb32, kYuy2, kMjpg, kMpeg2Transport };

struct CaptureFormat {
  Subtype subtype;
  LONG width;
  LONG height;  // positive; the subtype says which row comes first
  double rate;  // frames per second

  friend bool operator==(const CaptureFormat&, const CaptureFormat&) = default;
};

enum class PropertyGroup { kProcAmp, kCameraControl };

inline constexpr LONG kProcAmpProperties = 10;       // brightness .. gain
inline constexpr LONG kCameraControlProperties = 7;  // pan .. focus

struct PropertyRange {
  LONG minimum;
  LONG maximum;
  LONG step;
  LONG defaultValue;
  LONG capsFlags;  // kPropertyFlagsAuto, kPropertyFlagsManual
};

enum class FrameStatus {
  kFrame,    // a frame is in the buffer
  kLost,     // the device went away; no frame follows
  kStopped,  // Interrupt ended the wait
};

class CaptureStream {
 public:
  virtual ~CaptureStream() = default;
  // Waits for the next frame and writes it into `buffer`: its length and
  // its time from the start of the stream (100 ns units).
  virtual FrameStatus NextFrame(std::span<BYTE> buffer, LONG& length, REFERENCE_TIME& time) = 0;
  // Ends a NextFrame that waits, from another thread; every later call
  // returns kStopped.
  virtual void Interrupt() = 0;
};

class CaptureDevice {
 public:
  virtual ~CaptureDevice() = default;
  // What the property bag gives as "FriendlyName"; none when the device
  // has no name.
  virtual std::optional<std::wstring> FriendlyName() const = 0;
  // Unique among the devices of all providers.
  virtual std::wstring DevicePath() const = 0;
  virtual std::span<const CaptureFormat> Formats() const = 0;
  // False once the device went away, until it comes back.
  virtual bool Present() const = 0;
  // True when binding the device's moniker to a filter fails.
  virtual bool BindFails() const { return false; }

  virtual bool HasPropertyGroup(PropertyGroup group) const = 0;
  // E_PROP_ID_UNSUPPORTED for a property the device does not have.
  virtual HRESULT GetPropertyRange(PropertyGroup group, LONG property, PropertyRange& range) = 0;
  virtual HRESULT GetProperty(PropertyGroup group, LONG property, LONG& value, LONG& flags) = 0;
  virtual HRESULT SetProperty(PropertyGroup group, LONG property, LONG value, LONG flags) = 0;

  // A stream of the format (one of Formats()); a failure result when the
  // device is absent or cannot stream.
  virtual HRESULT Open(const CaptureFormat& format, std::unique_ptr<CaptureStream>& stream) = 0;
};

// The devices of the providers that GLIMRA_CAPTURE_SOURCES names (default
// "synthetic,v4l2"), each provider's in its own order.
std::vector<std::shared_ptr<CaptureDevice>> ListCaptureDevices();

}  // namespace platform::dshow::sources
