// Making one camera record from one device's capabilities: its identifier,
// its list of video formats with the default among them, its module data
// with its own capturer, and its callbacks.
#include "module/CameraConstruction.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "nbase/NCheck.h"
#include "nbase/NList.h"
#include "NMemory.h"
#include "capture/CaptureObjects.h"
#include "module/CameraModuleData.h"
#include "module/DefaultFormat.h"
#include "module/ModuleTexts.h"

namespace capture::module {
namespace {

CameraCallbacks ModuleCallbacks() {
  CameraCallbacks callbacks{};
  callbacks.StartCapturing = CameraStartCapturingCallback;
  callbacks.StopCapturing = CameraStopCapturingCallback;
  callbacks.GetCurrentFrame = CameraGetCurrentFrameCallback;
  callbacks.Destroy = CameraDestroyCallback;
  callbacks.GetAutomaticSettings = CameraGetAutomaticSettingsCallback;
  callbacks.SetAutomaticSettings = CameraSetAutomaticSettingsCallback;
  callbacks.GetGain = CameraGetGainCallback;
  callbacks.SetGain = CameraSetGainCallback;
  callbacks.GetGainMin = CameraGetGainMinCallback;
  callbacks.GetGainMax = CameraGetGainMaxCallback;
  callbacks.GetExposure = CameraGetExposureCallback;
  callbacks.SetExposure = CameraSetExposureCallback;
  callbacks.GetExposureMin = CameraGetExposureMinCallback;
  callbacks.GetExposureMax = CameraGetExposureMaxCallback;
  return callbacks;
}

// "[position] name" in the core's memory.
NResult MakeIdentifier(NInt position, const std::u16string& name, NWChar** pId) {
  char prefix[16];
  const int prefixLength = std::snprintf(prefix, sizeof prefix, "[%d] ", position);
  if (prefixLength < 0 || static_cast<std::size_t>(prefixLength) >= sizeof prefix) {
    return nbase::Fail(N_E_FAILED);
  }
  const std::size_t units = static_cast<std::size_t>(prefixLength) + name.size() + 1;
  void* block = nullptr;
  N_CHECK(NCAlloc(units * sizeof(NWChar), &block));
  auto* id = static_cast<NWChar*>(block);
  std::size_t at = 0;
  for (int i = 0; i < prefixLength; ++i) id[at++] = static_cast<NWChar>(prefix[i]);
  for (const char16_t c : name) id[at++] = c;
  id[at] = 0;
  *pId = id;
  return N_OK;
}

// The device's name from row 0: its length with a null buffer first, then
// the text into a zero-filled buffer of one more unit.
std::u16string DeviceName(IMultipletCapabilities& capabilities) {
  const std::int32_t length = capabilities.GetRowNameW(0, nullptr);
  if (length <= 0) return {};
  std::u16string name(static_cast<std::size_t>(length) + 1, u'\0');
  capabilities.GetRowNameW(0, name.data());
  name.resize(std::char_traits<char16_t>::length(name.c_str()));
  return name;
}

bool Listed(const NList<VideoFormat>& formats, const VideoFormat& format) {
  for (NInt i = 0; i < formats.Count; ++i) {
    const VideoFormat& item = formats.Items[i];
    if (item.width == format.width && item.height == format.height &&
        item.frameRate == format.frameRate) {
      return true;
    }
  }
  return false;
}

// Lists the formats of row 0 and picks the default among them.
NResult ListFormats(IMultipletCapabilities& capabilities, CameraRecord* pCamera) {
  const std::int32_t capCount = capabilities.GetCapabilityCount(0);
  if (capCount < 0) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"capCount is less than zero", u"capCount");
  }
  // Unbounded, growing by doubling, room for every capability and at least 16.
  N_CHECK(nbase::ListInit(pCamera->VideoFormats, capCount));
  pCamera->currentFormat = VideoFormat{-1, -1, -1.0f};
  DefaultFormatChooser chooser;
  for (std::int32_t index = 0; index < capCount; ++index) {
    VideoFormat format{};
    if (capabilities.GetCapabilitySize(0, index, &format.width, &format.height) != 0 ||
        capabilities.GetCapabilityRate(0, index, &format.frameRate) != 0) {
      continue;
    }
    if (Listed(pCamera->VideoFormats, format)) continue;
    N_CHECK(N_LIST_ADD(pCamera->VideoFormats, format));
    chooser.Offer(format);
  }
  if (!chooser.Chosen()) return nbase::Fail(N_E_FAILED, texts::kNoDefaultFormat);
  pCamera->currentFormat = chooser.Current();
  return N_OK;
}

NResult FillCamera(NInt position, NInt device, IMultipletCapabilities& capabilities,
                   CameraRecord* pCamera) {
  // Destroy first, so that freeing a half-made camera releases what was made.
  pCamera->callbacks.Destroy = CameraDestroyCallback;
  void* block = nullptr;
  N_CHECK(NCAlloc(sizeof(CameraModuleData), &block));
  auto* data = static_cast<CameraModuleData*>(block);
  pCamera->moduleData = data;
  data->capturerObject = CreateCaptureObject("Capturer2");
  if (data->capturerObject == nullptr) return nbase::Fail(N_E_FAILED);
  data->capturer = static_cast<ICapturer2*>(data->capturerObject->GetInterface("ICapturer2"));
  if (data->capturer == nullptr) return nbase::Fail(N_E_FAILED);
  data->camera = reinterpret_cast<HNObject>(pCamera);
  data->automaticSettings = 1;
  data->deviceIndex = device;
  pCamera->capturing = NFalse;
  N_CHECK(MakeIdentifier(position, DeviceName(capabilities), &pCamera->id));
  N_CHECK(ListFormats(capabilities, pCamera));
  pCamera->callbacks = ModuleCallbacks();
  return N_OK;
}

}  // namespace

NResult CameraInitializeDevice(NInt position, NInt device, IMultipletCapabilities* capabilities,
                               DeviceCreateProc createCamera, HNObject* pHCamera) {
  NErrorReset();
  N_CHECK_NOT_NULL(pHCamera);
  *pHCamera = nullptr;
  HNObject camera = nullptr;
  N_CHECK(createCamera(&camera));
  NResult result = N_E_OUT_OF_MEMORY;
  try {
    result = FillCamera(position, device, *capabilities, &RecordOf(camera));
  } catch (...) {
    result = nbase::Fail(N_E_OUT_OF_MEMORY);
  }
  if (NFailed(result)) {
    // Freed as SensorHub frees its cameras, which runs the Destroy callback.
    camera->owner = nullptr;
    NObjectFree(camera);
    return result;
  }
  *pHCamera = camera;
  return N_OK;
}

}  // namespace capture::module
