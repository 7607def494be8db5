// The module's two exports: Initialize makes a camera for every device the
// capture library can describe and appends it to the device manager's list,
// and leaves the manager's caller the record of what it passed over;
// Uninitialize lets go of the grabber that keeps the device list built.
#include "ModuleInterface.h"
#include "nbase/NCheck.h"
#include "nbase/NList.h"
#include "capture/CaptureObjects.h"
#include "module/CameraConstruction.h"
#include "module/CameraFileReports.h"
#include "module/HostErrorRecord.h"
#include "platform/WinCom.h"

#define CMM_EXPORT extern "C" __attribute__((visibility("default")))

namespace capture::module {
namespace {

// While it lives, the process-wide device list stays built.
IBCommonObj* globalGrabber = nullptr;
IVideoGrabber2* globalVideoGrabber = nullptr;

void ReleaseGlobalGrabber() {
  if (globalGrabber == nullptr) return;
  const bool initialised = SUCCEEDED(CoInitialize(nullptr));
  globalGrabber->Release();
  globalGrabber = nullptr;
  globalVideoGrabber = nullptr;
  if (initialised) CoUninitialize();
}

// Makes and appends a camera for every describable device; the list error
// when appending fails, else 0.
NResult AddCameras(NList<HNObject>* pDevices, DeviceCreateProc createCamera) {
  auto* devices = static_cast<IVideoGrabber2Capabilities*>(
      globalGrabber->GetInterface("IVideoGrabber2Capabilities"));
  if (devices == nullptr) return N_OK;
  for (std::int32_t device = 0; device < devices->GetDeviceCount(); ++device) {
    IMultipletCapabilities* capabilities = devices->GetDeviceCapabilities(device);
    if (capabilities == nullptr) continue;
    NResult appended = N_OK;
    HNObject camera = nullptr;
    // A device whose camera cannot be made is passed over; its failure
    // stays in the error record.
    if (capabilities->GetRowCount() >= 1 &&
        NSucceeded(
            CameraInitializeDevice(pDevices->Count, device, capabilities, createCamera, &camera)) &&
        camera != nullptr) {
      appended = N_LIST_ADD(*pDevices, camera);
      if (NFailed(appended)) {
        camera->owner = nullptr;
        NObjectFree(camera);
      }
    }
    capabilities->Delete();
    if (NFailed(appended)) return appended;
  }
  return N_OK;
}

}  // namespace
}  // namespace capture::module

CMM_EXPORT NResult N_STDCALL Initialize(NList<HNObject>* pDevices, DeviceCreateProc createCamera) {
  using namespace capture::module;
  NErrorReset();
  const bool initialised = SUCCEEDED(CoInitialize(nullptr));
  NResult result = N_OK;
  globalGrabber = capture::CreateCaptureObject("VideoGrabber2");
  if (globalGrabber != nullptr) {
    globalVideoGrabber =
        static_cast<capture::IVideoGrabber2*>(globalGrabber->GetInterface("IVideoGrabber2"));
    if (globalVideoGrabber != nullptr) result = AddCameras(pDevices, createCamera);
  }
  if (initialised) CoUninitialize();
  if (NFailed(result)) {
    ReleaseGlobalGrabber();
  } else {
    ReportUnusableCameraFiles();
  }
  HandRecordToHost(createCamera);
  return result;
}

CMM_EXPORT NResult N_STDCALL Uninitialize(void) {
  capture::module::ReleaseGlobalGrabber();
  return N_OK;
}
