// The synthetic cameras: devices made from camera files, streams paced by
// the platform clock.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/CaptureSources.h"
#include "sources/CaptureSource.h"
#include "sources/synthetic/CameraFile.h"

namespace platform::dshow::sources::synthetic {

// Whether a camera is plugged in, kept per camera name for the process, so
// that every device object of one camera sees the same state.
std::shared_ptr<std::atomic<bool>> PresenceOf(std::string_view name);

class SyntheticCamera final : public CaptureDevice {
 public:
  explicit SyntheticCamera(CameraDescription description);

  std::optional<std::wstring> FriendlyName() const override { return description_.friendlyName; }
  std::wstring DevicePath() const override;
  std::span<const CaptureFormat> Formats() const override { return description_.formats; }
  bool Present() const override { return *present_; }
  bool BindFails() const override { return description_.faults.bindFails; }

  bool HasPropertyGroup(PropertyGroup group) const override;
  HRESULT GetPropertyRange(PropertyGroup group, LONG property, PropertyRange& range) override;
  HRESULT GetProperty(PropertyGroup group, LONG property, LONG& value, LONG& flags) override;
  HRESULT SetProperty(PropertyGroup group, LONG property, LONG value, LONG flags) override;

  HRESULT Open(const CaptureFormat& format, std::unique_ptr<CaptureStream>& stream) override;

 private:
  struct Setting {
    LONG value;
    LONG flags;
  };
  const std::optional<PropertyRange>* Range(PropertyGroup group, LONG property) const;
  Setting* SettingOf(PropertyGroup group, LONG property);

  CameraDescription description_;
  std::shared_ptr<std::atomic<bool>> present_;
  std::mutex settingsLock_;
  std::vector<Setting> procAmp_;
  std::vector<Setting> cameraControl_;
};

// The cameras of devices/cameras/*.camera below the platform root, in
// file-name order; a file that cannot be used is left out and named in the
// debugger output with what is wrong with it.
std::vector<std::shared_ptr<CaptureDevice>> ListSyntheticCameras();

// The camera files that ListSyntheticCameras leaves out, and why.
std::vector<UnusableCaptureSource> ListUnusableCameraFiles();

}  // namespace platform::dshow::sources::synthetic
