// The face capture control as calls of the logon service over the IPC
// client.
#pragma once

#include "controller/FaceCaptureControl.h"
#include "controller/IPCLogonClient.h"

namespace zandrel {

class IPCLogonClientFaceCaptureControl : public FaceCaptureControl {
 public:
  // The client is neither owned nor released.
  explicit IPCLogonClientFaceCaptureControl(IPCLogonClient* client) : client_(client) {}

  void SetMode(std::int32_t mode) override;
  std::size_t EnumerateCameras() override;
  std::wstring GetCameraName(std::size_t camera) override;
  SharedBitmap ExportCameraPicture(std::size_t camera) override;
  PictureBytes ExportCameraPictureBytes(std::size_t camera) override;
  std::int32_t Capture() override;
  CaptureCombinedResult CaptureCombined() override;
  SharedBitmap ExportCapturedPicture() override;
  PictureBytes ExportCapturedPictureBytes() override;
  FaceDetectionData GetFaceDetectionData() override;
  SharedBitmap ExportCapturedFacePicture() override;
  PictureBytes ExportCapturedFacePictureBytes() override;
  PictureBytes ExportResult() override;
  void SetCaptureCamera(std::size_t camera) override;
  std::size_t GetDefaultCamera() override;
  void Stop() override;
  void StartOperation() override;
  bool OperationStarted() override;
  void Acquire() override;
  void Release() override;

 private:
  void Call(const char* operation, const WireStep& writeRequest, const WireStep& readAnswer);
  // An operation without arguments whose answer is BMP bytes.
  PictureBytes PictureOf(const char* operation);
  // An operation without arguments or results.
  void Command(const char* operation);

  IPCLogonClient* client_;
};

}  // namespace zandrel
