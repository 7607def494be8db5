// The logon service's face capture: reserving it, choosing the mode and the
// camera, starting and stopping the operation, polling the running capture
// and fetching its result and pictures.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "controller/ServicePictures.h"

namespace zandrel {

// The face found in a preview picture, in the picture's pixels; 60 bytes on
// the wire, of which bytes 1-3, 21-23 and 52-59 are not read.
struct FaceDetectionData {
  static constexpr std::size_t kWireSize = 60;

  bool faceFound = false;
  std::int32_t faceLeft = 0;
  std::int32_t faceTop = 0;
  std::int32_t faceWidth = 0;
  std::int32_t faceHeight = 0;
  bool eyesFound = false;
  std::int32_t firstEyeX = 0;
  std::int32_t firstEyeY = 0;
  std::int32_t secondEyeX = 0;
  std::int32_t secondEyeY = 0;
  std::array<std::int32_t, 3> quality{};

  // The record's wire bytes, field by field.
  static FaceDetectionData FromWire(std::span<const std::uint8_t, kWireSize> bytes);

  // Acceptable for enrolment, and drawn green: the first quality at least
  // 50 and the second from 50 to 75.
  bool QualityAcceptable() const noexcept;
};

inline constexpr std::uint32_t kFaceColourGood = 0x00FF00;
inline constexpr std::uint32_t kFaceColourPoor = 0x0000FF;

// The COLORREF of the face rectangle and the eye line.
std::uint32_t FaceColour(const FaceDetectionData& face) noexcept;

// On the enrolment page Start is enabled exactly while a face is found and
// its quality is acceptable.
bool EnrolmentStartAllowed(const FaceDetectionData& face) noexcept;

// The status of a capture poll at which the capture is complete and its
// result can be fetched.
inline constexpr std::int32_t kCaptureCompleted = 2;

struct CaptureCombinedResult {
  std::uint8_t flag = 0;
  std::int32_t status = 0;
  PictureBytes picture;
  FaceDetectionData face;
};

// What the coming capture is for, told to the service with SetMode.
enum CaptureControlMode : std::int32_t {
  // Identification and verification: a logon.
  kCaptureModeRecognition = 0,
  kCaptureModeEnrolment = 1,
};

class FaceCaptureControl {
 public:
  virtual ~FaceCaptureControl() {}

  virtual void SetMode(std::int32_t mode) = 0;
  virtual std::size_t EnumerateCameras() = 0;
  virtual std::wstring GetCameraName(std::size_t camera) = 0;
  // The picture operations come in pairs that share one service request.
  virtual SharedBitmap ExportCameraPicture(std::size_t camera) = 0;
  virtual PictureBytes ExportCameraPictureBytes(std::size_t camera) = 0;
  virtual std::int32_t Capture() = 0;
  virtual CaptureCombinedResult CaptureCombined() = 0;
  virtual SharedBitmap ExportCapturedPicture() = 0;
  virtual PictureBytes ExportCapturedPictureBytes() = 0;
  virtual FaceDetectionData GetFaceDetectionData() = 0;
  virtual SharedBitmap ExportCapturedFacePicture() = 0;
  virtual PictureBytes ExportCapturedFacePictureBytes() = 0;
  virtual PictureBytes ExportResult() = 0;
  virtual void SetCaptureCamera(std::size_t camera) = 0;
  virtual std::size_t GetDefaultCamera() = 0;
  virtual void Stop() = 0;
  virtual void StartOperation() = 0;
  virtual bool OperationStarted() = 0;
  virtual void Acquire() = 0;
  virtual void Release() = 0;
};

}  // namespace zandrel
