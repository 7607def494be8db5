// The grabber as an object: construction and destruction against the
// shared device list, its interfaces, utilities and camera properties.
#include "grabber/VideoGrabber2.h"

#include <cstring>

#include "frames/FrameImageData.h"
#include "model/NoThrow.h"
#include "platform/WinTime.h"

namespace capture::grabber {
namespace {

// Property numbers: 1 to 10 the video-processing properties 0 to 9, 4096
// to 4102 the camera-control properties 0 to 6.
constexpr std::int32_t kFirstVideoProcAmp = 1;
constexpr std::int32_t kLastVideoProcAmp = 10;
constexpr std::int32_t kFirstCameraControl = 4096;
constexpr std::int32_t kLastCameraControl = 4102;

// Both ranges include their ends. The callers subtract the first number of the range to get the
// DirectShow property: 4 becomes video-processing property 3, and 4100 becomes camera-control
// property 4.
bool IsVideoProcAmp(std::int32_t property) {
  return property >= kFirstVideoProcAmp && property <= kLastVideoProcAmp;
}
bool IsCameraControl(std::int32_t property) {
  return property >= kFirstCameraControl && property <= kLastCameraControl;
}

}  // namespace

// The constructor has already counted the grabber in the device list when Build runs, so a failed
// build goes through delete, whose destructor takes the count back. An allocation failure is
// thrown, not returned as null.
VideoGrabber2* VideoGrabber2::Create() {
  auto* grabber = new VideoGrabber2;
  if (CaptureDeviceList::Instance().Build() >= 0) return grabber;
  delete grabber;
  return nullptr;
}

VideoGrabber2::VideoGrabber2() : enumerator_("IVideoGrabber2", "2.0", kGrabberInterfaces) {
  CaptureDeviceList::Instance().AddGrabber();
}

// Close runs first, while this grabber still counts in the device list.
VideoGrabber2::~VideoGrabber2() {
  Close();
  CaptureDeviceList::Instance().RemoveGrabber();
}

// Each base lies at its own address inside the object, and the cast to void* drops the type, so
// the pointer must be cast back to exactly the interface that was named. The enumerator is a
// member and lives only as long as the grabber. Unknown and null names give null.
void* VideoGrabber2::GetInterface(const char* name) {
  if (name == nullptr) return nullptr;
  if (std::strcmp(name, "IVideoGrabber2") == 0) return static_cast<IVideoGrabber2*>(this);
  if (std::strcmp(name, "IVideoGrabber2Utilities") == 0) {
    return static_cast<IVideoGrabber2Utilities*>(this);
  }
  if (std::strcmp(name, "IVideoGrabber2Properties") == 0) {
    return static_cast<IVideoGrabber2Properties*>(this);
  }
  if (std::strcmp(name, "IVideoGrabber2Capabilities") == 0) {
    return static_cast<IVideoGrabber2Capabilities*>(this);
  }
  if (std::strcmp(name, "Enumerator") == 0) return static_cast<IBEnumerator*>(&enumerator_);
  return nullptr;
}

// There is no reference count: one call destroys the grabber, and every pointer GetInterface gave
// out dies with it.
std::int32_t VideoGrabber2::Release() {
  delete this;
  return 0;
}

// Ticks mean something only as a difference divided by GetFrequency: 25,000,000 ticks at
// 10,000,000 per second are 2.5 seconds.
std::int64_t VideoGrabber2::GetCounter() {
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  return counter.QuadPart;
}

std::int64_t VideoGrabber2::GetFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

// Stays null when creating the frame throws, so that no exception reaches the caller.
IFrameImageData* VideoGrabber2::CreateFrameImageData() {
  IFrameImageData* frame = nullptr;
  RunWithoutThrowing([&] { frame = FrameImageData().CreateEmpty(); });
  return frame;
}

// Only a flag of 0 touches COM; any other value gives 0 and does nothing. A thread that already
// has COM initialized in the same mode also counts as success, and each success needs its own
// ComUninitialize with flag 0 on the same thread.
std::int32_t VideoGrabber2::ComInitialize(std::int32_t flag) {
  if (flag != 0) return 0;
  return FAILED(CoInitialize(nullptr)) ? 1 : 0;
}

std::int32_t VideoGrabber2::ComUninitialize(std::int32_t flag) {
  if (flag == 0) CoUninitialize();
  return 0;
}

// Needs both property interfaces, even though a property uses just one of them; without them the
// result is -1. A number in neither range changes nothing and gives 0, and a call the device
// refuses gives -2.
std::int32_t VideoGrabber2::SetProperty(std::int32_t, std::int32_t property, std::int32_t value,
                                        std::int32_t flags) {
  if (videoProcAmp_ == nullptr || cameraControl_ == nullptr) return -1;
  HRESULT result = S_OK;
  if (IsVideoProcAmp(property)) {
    result = videoProcAmp_->Set(property - kFirstVideoProcAmp, value, flags);
  } else if (IsCameraControl(property)) {
    result = cameraControl_->Set(property - kFirstCameraControl, value, flags);
  }
  return FAILED(result) ? -2 : 0;
}

// Uses the same results as SetProperty. For a number in neither range it gives 0 and leaves the
// outputs unwritten, and a null output is skipped.
std::int32_t VideoGrabber2::GetProperty(std::int32_t, std::int32_t property, std::int32_t* pValue,
                                        std::int32_t* pFlags) {
  if (videoProcAmp_ == nullptr || cameraControl_ == nullptr) return -1;
  if (!IsVideoProcAmp(property) && !IsCameraControl(property)) return 0;
  // Read into locals so that a failed read leaves the caller's values alone.
  LONG value = 0;
  LONG flags = 0;
  const HRESULT result = IsVideoProcAmp(property)
                             ? videoProcAmp_->Get(property - kFirstVideoProcAmp, &value, &flags)
                             : cameraControl_->Get(property - kFirstCameraControl, &value, &flags);
  if (FAILED(result)) return -2;
  if (pValue != nullptr) *pValue = value;
  if (pFlags != nullptr) *pFlags = flags;
  return 0;
}

std::int32_t VideoGrabber2::GetPropertyRange(std::int32_t, std::int32_t property,
                                             std::int32_t* pMin, std::int32_t* pMax,
                                             std::int32_t* pStep, std::int32_t* pDefault,
                                             std::int32_t* pCapsFlags) {
  if (videoProcAmp_ == nullptr || cameraControl_ == nullptr) return -1;
  if (!IsVideoProcAmp(property) && !IsCameraControl(property)) return 0;
  // The five slots follow the argument order of GetRange, and the `out` array below must keep that
  // order. Reading into locals converts from LONG and keeps the caller's values intact when the
  // call fails.
  LONG range[5] = {};
  const HRESULT result = IsVideoProcAmp(property)
                             ? videoProcAmp_->GetRange(property - kFirstVideoProcAmp, &range[0],
                                                       &range[1], &range[2], &range[3], &range[4])
                             : cameraControl_->GetRange(property - kFirstCameraControl, &range[0],
                                                        &range[1], &range[2], &range[3], &range[4]);
  if (FAILED(result)) return -2;
  std::int32_t* out[5] = {pMin, pMax, pStep, pDefault, pCapsFlags};
  for (int i = 0; i < 5; ++i) {
    if (out[i] != nullptr) *out[i] = range[i];
  }
  return 0;
}

std::int32_t VideoGrabber2::GetDeviceCount() { return CaptureDeviceList::Instance().Count(); }

}  // namespace capture::grabber
