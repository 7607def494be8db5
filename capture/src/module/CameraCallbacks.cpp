// The camera callbacks that drive capture: start and stop the camera's
// capturer, hand out its current frame as a new image, and free the camera.
#include "nbase/NCheck.h"
#include "NImage.h"
#include "nbase/NList.h"
#include "NMemory.h"
#include "capture/BStatus.h"
#include "module/CameraModuleData.h"
#include "module/ComScope.h"
#include "module/ModuleTexts.h"
#include "platform/WinTime.h"

namespace capture::module {
namespace {

constexpr int kFrameTries = 100;
constexpr DWORD kFrameTryMilliseconds = 100;

// The capturer's Open throws when a grabber cannot be opened.
bool OpenCapturer(ICapturer2& capturer, NInt device, const VideoFormat& format) {
  try {
    capturer.Open(1, &device, format.frameRate, format.width, format.height);
    return true;
  } catch (...) {
    return false;
  }
}

// Waits for a frame set: false when none came in 100 tries, or at once when
// the capturer answers anything but "no frames yet".
bool WaitForFrameSet(ICapturer2& capturer) {
  for (int tries = 1; capturer.WaitForFrameSet(); ++tries) {
    if (tries >= kFrameTries || capturer.GetLastStatus() != kStatusNoFrames) return false;
    Sleep(kFrameTryMilliseconds);
  }
  return true;
}

NResult CreateImageOf(HNImage frame, ImageCreateFromDataProc createImage, HNImage* pHImage) {
  void* pixels = nullptr;
  NPixelFormat pixelFormat = 0;
  NUInt width = 0, height = 0, stride = 0;
  float horzResolution = 0, vertResolution = 0;
  N_CHECK(NImageGetPixels(frame, &pixels));
  N_CHECK(NImageGetPixelFormat(frame, &pixelFormat));
  N_CHECK(NImageGetWidth(frame, &width));
  N_CHECK(NImageGetHeight(frame, &height));
  N_CHECK(NImageGetStride(frame, &stride));
  N_CHECK(NImageGetHorzResolution(frame, &horzResolution));
  N_CHECK(NImageGetVertResolution(frame, &vertResolution));
  return createImage(pixelFormat, width, height, stride, horzResolution, vertResolution, stride,
                     pixels, pHImage);
}

}  // namespace

NResult N_STDCALL CameraStartCapturingCallback(HNObject camera) {
  ComScope com;
  NErrorReset();
  CameraModuleData* data = ModuleDataOf(camera);
  if (!OpenCapturer(*data->capturer, data->deviceIndex, RecordOf(camera).currentFormat)) {
    return nbase::Fail(N_E_FAILED, texts::kCouldNotCreateCapturer);
  }
  if (data->capturer->Start()) return nbase::Fail(N_E_FAILED, texts::kCouldNotStartCapturer);
  // A failure to apply the settings leaves its text but does not stop capture.
  ApplyQualityProperties(data, &data->automaticSettings);
  return N_OK;
}

NResult N_STDCALL CameraStopCapturingCallback(HNObject camera) {
  ComScope com;
  NErrorReset();
  ICapturer2& capturer = *ModuleDataOf(camera)->capturer;
  if (capturer.Stop()) return nbase::Fail(N_E_FAILED);
  capturer.Close();
  return N_OK;
}

NResult N_STDCALL CameraGetCurrentFrameCallback(HNObject camera, HNImage* pHImage,
                                                ImageCreateFromDataProc createImage) {
  NErrorReset();
  ICapturer2& capturer = *ModuleDataOf(camera)->capturer;
  if (!WaitForFrameSet(capturer)) return nbase::Fail(N_E_FAILED, texts::kNoFrameAfterTries);
  // A frame without format or without image (a sample too short for its
  // format) is not a frame; the set is let go on every path.
  HNImage frame = capturer.GetFrameFormat(0, 0) != nullptr ? capturer.GetFrameImage(0, 0) : nullptr;
  NResult result = frame != nullptr ? CreateImageOf(frame, createImage, pHImage)
                                    : nbase::Fail(N_E_FAILED, texts::kFatalFrameError);
  if (NFailed(result) && frame != nullptr) NErrorAppend(__func__, nullptr, 0);
  capturer.ReleaseFrameSet();
  return result;
}

NResult N_STDCALL CameraDestroyCallback(HNObject camera) {
  ComScope com;
  CameraRecord& record = RecordOf(camera);
  if (CameraModuleData* data = ModuleDataOf(camera)) {
    if (record.capturing && data->capturer != nullptr) CameraStopCapturingCallback(camera);
    if (data->capturerObject != nullptr) data->capturerObject->Release();
    data->capturerObject = nullptr;
    data->capturer = nullptr;
  }
  NFree(record.id);
  record.id = nullptr;
  nbase::ListFree(record.VideoFormats);
  NFree(record.moduleData);
  record.moduleData = nullptr;
  return N_OK;
}

}  // namespace capture::module
