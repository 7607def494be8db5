/*
 * Plays a camera from a script: the helpers build frames, face records and failures, and
 * ScriptedCapture hands them out poll by poll. One counter numbers all polls and picks the failure
 * or face; a second counts polls since StartOperation and decides when the capture completes. Each
 * call is logged before it can throw, so failed calls appear in the record too.
 */
#include "fakepages/ScriptedCapture.h"

#include <algorithm>
#include <utility>

#include "servicedouble/BmpFile.h"
#include "unmanaged/exceptions/ExceptionFamily.h"

namespace fakepages {

zandrel::PictureBytes CameraFrameBytes(std::int32_t width, std::int32_t height) {
  // A grey gradient with a lighter oval in the middle: something a person
  // looking at a screenshot reads as a frame.
  const auto pixel = [&](int x, int y) {
    // Doubled distances from the centre, which keep odd sizes in whole numbers.
    const int dx = 2 * x - width;
    const int dy = 2 * y - height;
    // Both axes are measured against the width, so the oval keeps its shape at any height: at
    // width 640 it reaches about 150 pixels sideways and 226 up and down.
    const bool face = dx * dx * 9 + dy * dy * 4 < width * width * 2;
    const auto grey = static_cast<std::uint32_t>(face ? 200 : 60 + 80 * y / std::max(1, height));
    return grey * 0x010101u;
  };
  return std::make_shared<std::vector<std::uint8_t>>(servicedouble::Bmp24(width, height, pixel));
}

zandrel::FaceDetectionData FaceAt(std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height, std::int32_t first, std::int32_t second,
                                  std::int32_t third) {
  zandrel::FaceDetectionData face;
  face.faceFound = true;
  face.faceLeft = x;
  face.faceTop = y;
  face.faceWidth = width;
  face.faceHeight = height;
  face.eyesFound = true;
  // A face at x 100 with width 80 has its eyes at 120 and 160.
  face.firstEyeX = x + width / 4;
  face.secondEyeX = x + width * 3 / 4;
  face.firstEyeY = face.secondEyeY = y + height / 3;
  face.quality = {first, second, third};
  return face;
}

std::exception_ptr CameraFailure(int error) {
  // The logon failure's own constructors are the service's; a test fills
  // one as the transport does, from its message and values.
  zandrel::LogonException failure;
  // Assigns only the base part, so the object thrown is still a LogonException.
  static_cast<zandrel::Exception&>(failure) =
      zandrel::Exception("Exception::LogonException::Camera");
  failure.SetValue(L"Error", error);
  return std::make_exception_ptr(failure);
}

std::exception_ptr ServiceFailure() {
  return std::make_exception_ptr(zandrel::Exception("Exception::ServiceException::Unknown"));
}

zandrel::CaptureCombinedResult ScriptedCapture::CaptureCombined() {
  ++polls_;
  calls.push_back("poll " + std::to_string(polls_));
  // Throws before the operation's count moves, so a failed poll brings completion no closer.
  if (const auto failure = pollFailures.find(polls_); failure != pollFailures.end()) {
    std::rethrow_exception(failure->second);
  }
  zandrel::CaptureCombinedResult result;
  result.picture = frame;
  // Past the end the last face repeats: with three faces, poll 2 shows faces[1] and poll 5
  // faces[2]. The list must hold at least one.
  const std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(polls_), faces.size());
  result.face = faces[shown - 1];
  if (operationPolls_ >= 0) ++operationPolls_;
  // With completeAtPoll 3, the third successful poll after StartOperation completes, and so do
  // later ones; 0 means never.
  if (completeAtPoll != 0 && operationPolls_ >= completeAtPoll) {
    result.status = zandrel::kCaptureCompleted;
  }
  return result;
}

void ScriptedCapture::SetCaptureCamera(std::size_t camera) {
  calls.push_back("SetCaptureCamera " + std::to_string(camera));
  // Cleared as it is thrown, so the failure happens once and the next call succeeds.
  if (cameraFailure) std::rethrow_exception(std::exchange(cameraFailure, nullptr));
}

void ScriptedCapture::StartOperation() {
  calls.push_back("StartOperation");
  // Starts counting at 0; a negative count means no operation is running.
  operationPolls_ = 0;
}

}  // namespace fakepages
