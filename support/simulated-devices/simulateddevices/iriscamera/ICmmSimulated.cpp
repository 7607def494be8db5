// The simulated iris camera module: one iris camera per file
// devices/iris/*.iris under the platform root (IrisFiles.h), delivering
// generated eye pairs (EyeImage.h) on request and, while capturing, from a
// thread of its own.
#include <atomic>
#include <thread>
#include <vector>

#include "simulateddevices/iriscamera/EyeImage.h"
#include "IrisCameraRecord.h"
#include "simulateddevices/iriscamera/IrisFiles.h"
#include "ModuleInterface.h"
#include "nbase/NCheck.h"
#include "nbase/NList.h"
#include "NMemory.h"
#include "NStrings.h"
#include "simulateddevices/SimulatedIrisCamera.h"
#include "platform/WinHandle.h"
#include "platform/WinSynch.h"

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Platform time between two pairs while capturing.
constexpr DWORD kFramePeriodMs = 100;
constexpr NPixelFormat kGray8 = 0x301001;

struct SimulatedCamera {
  std::uint64_t seed = 0;
  std::atomic<std::uint64_t> frame{0};
  HANDLE stop = nullptr;
  std::thread capture;
};

IrisCameraRecord& Record(HNObject camera) { return *reinterpret_cast<IrisCameraRecord*>(camera); }

SimulatedCamera& Camera(HNObject camera) {
  return *static_cast<SimulatedCamera*>(Record(camera).moduleReserved1);
}

NResult MakeEye(HNObject camera, simdevices::EyeSide side, std::uint64_t frame, HNImage* pImage) {
  const std::vector<std::uint8_t> pixels = simdevices::DrawEye(Camera(camera).seed, side, frame);
  return Record(camera).createImage(kGray8, simdevices::kEyeWidth, simdevices::kEyeHeight,
                                    simdevices::kEyeWidth, 500.0F, 500.0F, simdevices::kEyeWidth,
                                    pixels.data(), pImage);
}

NResult MakePair(HNObject camera, HNImage* pLeft, HNImage* pRight) {
  const std::uint64_t frame = Camera(camera).frame++;
  if (pLeft != nullptr) N_CHECK(MakeEye(camera, simdevices::EyeSide::kLeft, frame, pLeft));
  if (pRight != nullptr) {
    const NResult result = MakeEye(camera, simdevices::EyeSide::kRight, frame, pRight);
    if (NFailed(result) && pLeft != nullptr) {
      NObjectFree(*pLeft);
      *pLeft = nullptr;
    }
    return result;
  }
  return N_OK;
}

// Set on a capture thread while it runs the irises-acquired callback: a
// stop from there (of any of the module's cameras) would join this thread,
// or one that waits for it, and is refused.
thread_local bool insideCallback = false;

// The capture thread: a pair each period until the stop event is set. The
// callback fields are read atomically, since the caller may set them while
// this thread runs.
void Capture(HNObject camera) {
  SimulatedCamera& state = Camera(camera);
  while (WaitForSingleObject(state.stop, kFramePeriodMs) == WAIT_TIMEOUT) {
    IrisCameraRecord& record = Record(camera);
    const auto callback = reinterpret_cast<SimulatedIrisesAcquiredProc>(
        __atomic_load_n(&record.irisesAcquiredCallback, __ATOMIC_ACQUIRE));
    void* const param = __atomic_load_n(&record.irisesAcquiredParam, __ATOMIC_ACQUIRE);
    if (callback == nullptr) continue;
    HNImage left = nullptr;
    HNImage right = nullptr;
    if (NFailed(MakePair(camera, &left, &right))) continue;
    insideCallback = true;
    callback(camera, left, right, param);
    insideCallback = false;
  }
}

NResult N_STDCALL StartCapturing(HNObject camera) {
  SimulatedCamera& state = Camera(camera);
  if (!ResetEvent(state.stop)) return N_E_FAILED;
  state.capture = std::thread(Capture, camera);
  return N_OK;
}

NResult N_STDCALL StopCapturing(HNObject camera) {
  if (insideCallback) return N_E_INVALID_OPERATION;
  SimulatedCamera& state = Camera(camera);
  if (!state.capture.joinable()) return N_OK;
  SetEvent(state.stop);
  state.capture.join();
  return N_OK;
}

NResult N_STDCALL GetImages(HNObject camera, void* pFirst, void* pSecond) {
  return MakePair(camera, static_cast<HNImage*>(pFirst), static_cast<HNImage*>(pSecond));
}

NResult N_STDCALL SetIrisesAcquiredCallback(HNObject camera, void* callback, void* param) {
  IrisCameraRecord& record = Record(camera);
  __atomic_store_n(&record.irisesAcquiredParam, param, __ATOMIC_RELEASE);
  __atomic_store_n(&record.irisesAcquiredCallback, callback, __ATOMIC_RELEASE);
  return N_OK;
}

NResult N_STDCALL Destroy(HNObject camera) {
  StopCapturing(camera);
  SimulatedCamera* state = &Camera(camera);
  if (state->stop != nullptr) CloseHandle(state->stop);
  delete state;
  NFree(Record(camera).id);
  return N_OK;
}

NResult Fill(HNObject camera, const simdevices::IrisFile& file) {
  IrisCameraRecord& record = Record(camera);
  auto* state = new SimulatedCamera();
  state->seed = file.seed;
  record.moduleReserved1 = state;
  record.Destroy = Destroy;
  state->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (state->stop == nullptr) return N_E_FAILED;
  N_CHECK(NStrU2W(file.id.c_str(), &record.id));
  record.StartCapturing = StartCapturing;
  record.StopCapturing = StopCapturing;
  record.GetImages = GetImages;
  record.SetIrisesAcquiredCallback = SetIrisesAcquiredCallback;
  return N_OK;
}

}  // namespace

MODULE_EXPORT NResult N_STDCALL Initialize(NList<HNObject>* pDevices,
                                           DeviceCreateProc createDevice) try {
  for (const simdevices::IrisFile& file : simdevices::FindIrisFiles()) {
    HNObject camera = nullptr;
    N_CHECK(createDevice(&camera));
    NResult result = Fill(camera, file);
    if (NSucceeded(result)) result = N_LIST_ADD(*pDevices, camera);
    if (NFailed(result)) {
      camera->owner = nullptr;
      NObjectFree(camera);
      return result;
    }
  }
  return N_OK;
} catch (...) {
  return N_E_FAILED;
}

MODULE_EXPORT NResult N_STDCALL Uninitialize() { return N_OK; }
