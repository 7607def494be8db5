// The camera callbacks for its settings: the automatic-settings switch, and
// gain and exposure with their ranges, read and written through the
// camera's capturer for its only grabber (slot 0).
#include "nbase/NCheck.h"
#include "module/CameraModuleData.h"
#include "module/ComScope.h"
#include "module/ModuleTexts.h"

namespace capture::module {
namespace {

// The grabber's property numbers.
constexpr std::int32_t kGain = 10;
constexpr std::int32_t kExposure = 4100;
constexpr std::int32_t kBrightness = 1;
constexpr std::int32_t kWhiteBalance = 8;
constexpr std::int32_t kFlagsAuto = 1;
constexpr std::int32_t kFlagsManual = 2;

CameraModuleData& DataOf(void* moduleData) { return *static_cast<CameraModuleData*>(moduleData); }

// Callbacks receive only the module data, so the capturing flag is reached through the camera
// handle that FillCamera stored in it.
bool IsCapturing(const CameraModuleData& data) { return RecordOf(data.camera).capturing != NFalse; }

// Chosen as a template argument, so each callback compiles only the device call it needs.
enum class Access { kGet, kSet, kMin, kMax };

// One member of the gain and exposure family. A failed device read is not
// reported; it leaves the caller's value untouched, and a setter whose read
// failed writes with the manual flag.
template <std::int32_t kProperty, Access kAccess>
NResult N_STDCALL PropertyCallback(void* moduleData, NInt* pValue) {
  ComScope com;
  NErrorReset();
  CameraModuleData& data = DataOf(moduleData);
  // The start callback opens the capturer and the stop callback closes it, so outside capture the
  // request is refused before the device is touched and *pValue stays as it was.
  if (!IsCapturing(data)) return nbase::Fail(N_E_INVALID_OPERATION, texts::kMustBeCapturing);
  ICapturer2& capturer = *data.capturer;
  if constexpr (kAccess == Access::kGet || kAccess == Access::kSet) {
    std::int32_t value = 0;
    std::int32_t flags = kFlagsManual;
    // A set reads first only to learn the current flags, so that writing a new value does not
    // switch the property between automatic and manual; the value read here is then dropped.
    const bool read = capturer.GetProperty(0, 0, kProperty, &value, &flags) == 0;
    if constexpr (kAccess == Access::kGet) {
      if (read) *pValue = value;
    } else {
      capturer.SetProperty(0, 0, kProperty, *pValue, read ? flags : kFlagsManual);
    }
  } else {
    // The device call fills five numbers, but only the first two are used: index 0 answers the
    // minimum callbacks and index 1 the maximum ones.
    std::int32_t range[5] = {};
    if (capturer.GetPropertyRange(0, 0, kProperty, &range[0], &range[1], &range[2], &range[3],
                                  &range[4]) == 0) {
      *pValue = kAccess == Access::kMin ? range[0] : range[1];
    }
  }
  return N_OK;
}

}  // namespace

// Reads all four properties before writing any, so a failed read returns with the device
// unchanged. A failed write returns at once and does not undo earlier ones: if exposure fails,
// gain and brightness already carry the new flag. The capturer must be open, so the callers are
// the start callback, after Start, and the switch's setter while capturing.
NResult ApplyQualityProperties(CameraModuleData* data, const NInt* pValue) {
  ICapturer2& capturer = *data->capturer;
  struct Property {
    std::int32_t number;
    std::int32_t value;
    std::int32_t flags;
  };
  // Read in this order, written in the order gain, brightness, exposure,
  // white balance.
  Property gain{kGain, 0, 0}, exposure{kExposure, 0, 0}, brightness{kBrightness, 0, 0},
      whiteBalance{kWhiteBalance, 0, 0};
  for (Property* property : {&gain, &exposure, &brightness, &whiteBalance}) {
    // Only a negative status fails here and in the write loop, whereas PropertyCallback accepts
    // nothing but 0 from a read.
    if (capturer.GetProperty(0, 0, property->number, &property->value, &property->flags) < 0) {
      return nbase::Fail(N_E_FAILED, texts::kCouldNotGetQuality);
    }
  }
  // Only the flag changes, as each value goes back as it was read. A switch of 1 or -1 gives flag
  // 1, and a switch of 0 gives flag 2.
  const std::int32_t flags = *pValue != 0 ? kFlagsAuto : kFlagsManual;
  for (const Property* property : {&gain, &brightness, &exposure, &whiteBalance}) {
    if (capturer.SetProperty(0, 0, property->number, property->value, flags) < 0) {
      return nbase::Fail(N_E_FAILED, texts::kCouldNotSetQuality);
    }
  }
  return N_OK;
}

// Answers from the stored switch without asking the device, so it also works when the camera is
// not capturing.
NResult N_STDCALL CameraGetAutomaticSettingsCallback(void* moduleData, NInt* pValue) {
  NErrorReset();
  *pValue = DataOf(moduleData).automaticSettings;
  return N_OK;
}

NResult N_STDCALL CameraSetAutomaticSettingsCallback(void* moduleData, NInt* pValue) {
  NErrorReset();
  CameraModuleData& data = DataOf(moduleData);
  // When the camera is idle only the switch is stored, and CameraStartCapturingCallback applies it
  // at the next start.
  if (IsCapturing(data)) {
    const NResult applied = ApplyQualityProperties(&data, pValue);
    if (NFailed(applied)) {
      NErrorAppend(__func__, nullptr, 0);
      return applied;
    }
  }
  // Stored last, so a switch the device refused leaves the old setting in place.
  data.automaticSettings = *pValue;
  return N_OK;
}

// These wrappers give each property and access pair a plain function for the table that
// ModuleCallbacks fills; the behaviour is all in PropertyCallback.
NResult N_STDCALL CameraGetGainCallback(void* moduleData, NInt* pValue) {
  return PropertyCallback<kGain, Access::kGet>(moduleData, pValue);
}
NResult N_STDCALL CameraSetGainCallback(void* moduleData, NInt* pValue) {
  return PropertyCallback<kGain, Access::kSet>(moduleData, pValue);
}
NResult N_STDCALL CameraGetGainMinCallback(void* moduleData, NInt* pValue) {
  return PropertyCallback<kGain, Access::kMin>(moduleData, pValue);
}
NResult N_STDCALL CameraGetGainMaxCallback(void* moduleData, NInt* pValue) {
  return PropertyCallback<kGain, Access::kMax>(moduleData, pValue);
}
NResult N_STDCALL CameraGetExposureCallback(void* moduleData, NInt* pValue) {
  return PropertyCallback<kExposure, Access::kGet>(moduleData, pValue);
}
NResult N_STDCALL CameraSetExposureCallback(void* moduleData, NInt* pValue) {
  return PropertyCallback<kExposure, Access::kSet>(moduleData, pValue);
}
NResult N_STDCALL CameraGetExposureMinCallback(void* moduleData, NInt* pValue) {
  return PropertyCallback<kExposure, Access::kMin>(moduleData, pValue);
}
NResult N_STDCALL CameraGetExposureMaxCallback(void* moduleData, NInt* pValue) {
  return PropertyCallback<kExposure, Access::kMax>(moduleData, pValue);
}

}  // namespace capture::module
