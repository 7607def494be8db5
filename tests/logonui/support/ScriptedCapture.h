// An in-process camera behind the capture pages: the cameras a test names,
// a frame and a face record per poll, the capture complete (status 2) after
// a number of polls, and camera or service failures on demand. Polls are
// answered at once, so page tests run on the virtual clock.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "controller/FaceCaptureControl.h"
#include "fakepages/MockEngine.h"
#include "logonui/support/CatalogueAppController.h"

namespace logonuitest {

// A 24-bit BMP file of the size with a face-like pattern, as the service
// sends its frames.
zandrel::PictureBytes CameraFrameBytes(std::int32_t width, std::int32_t height);

// A face record with the face at the rectangle, its eyes on a line a third
// of the way down it, and the quality values.
zandrel::FaceDetectionData FaceAt(std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height, std::int32_t first, std::int32_t second,
                                  std::int32_t third = 80);

// The capture failure the service reports for a camera, with its Error value.
std::exception_ptr CameraFailure(int error);
// A service failure that is no logon failure.
std::exception_ptr ServiceFailure();

class ScriptedCapture : public zandrel::FaceCaptureControl {
 public:
  std::vector<std::wstring> cameras{L"Front camera", L"Back camera"};
  std::size_t defaultCamera = 0;
  // The frame of every poll and its face record, the last one repeated.
  zandrel::PictureBytes frame = CameraFrameBytes(64, 48);
  std::vector<zandrel::FaceDetectionData> faces{FaceAt(16, 8, 32, 32, 60, 60)};
  // The poll (counted from 1 since the last StartOperation) that reports
  // the capture complete; 0 never.
  int completeAtPoll = 0;
  // Thrown by the poll of that number (counted from 1 over the whole run).
  std::map<int, std::exception_ptr> pollFailures;
  // Thrown by the next SetCaptureCamera.
  std::exception_ptr cameraFailure;

  // "SetCaptureCamera <n>", "StartOperation", "Stop", "poll <n>" in order.
  std::vector<std::string> calls;
  int Polls() const { return polls_; }

  void SetMode(std::int32_t) override {}
  std::size_t EnumerateCameras() override { return cameras.size(); }
  std::wstring GetCameraName(std::size_t camera) override { return cameras.at(camera); }
  zandrel::SharedBitmap ExportCameraPicture(std::size_t) override { return {}; }
  zandrel::PictureBytes ExportCameraPictureBytes(std::size_t) override { return {}; }
  std::int32_t Capture() override { return 0; }
  zandrel::CaptureCombinedResult CaptureCombined() override;
  zandrel::SharedBitmap ExportCapturedPicture() override { return {}; }
  zandrel::PictureBytes ExportCapturedPictureBytes() override { return {}; }
  zandrel::FaceDetectionData GetFaceDetectionData() override { return faces.back(); }
  zandrel::SharedBitmap ExportCapturedFacePicture() override { return {}; }
  zandrel::PictureBytes ExportCapturedFacePictureBytes() override { return {}; }
  zandrel::PictureBytes ExportResult() override { return frame; }
  void SetCaptureCamera(std::size_t camera) override;
  std::size_t GetDefaultCamera() override { return defaultCamera; }
  void Stop() override { calls.push_back("Stop"); }
  void StartOperation() override;
  bool OperationStarted() override { return operationPolls_ >= 0; }
  void Acquire() override {}
  void Release() override {}

 private:
  int polls_ = 0;
  int operationPolls_ = -1;
};

// The catalogue controller with the scripted camera and an engine whose
// answers a test sets (it recognises nobody unless told).
class CaptureAppController : public CatalogueAppController {
 public:
  zandrel::FaceCaptureControl* GetFaceCaptureControl() override { return &capture; }
  zandrel::WinLogonEngine* GetEngine() override { return &engine; }

  ScriptedCapture capture;
  ::testing::NiceMock<fakepages::MockEngine> engine;
};

}  // namespace logonuitest
