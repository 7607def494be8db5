/*
 * Carries out the face capture operations by calling the logon service, one blocking call for each
 * method. A method pairs the operation's name with a step that writes the arguments and a step
 * that reads the results into a local, which is returned once the call has succeeded. Failures
 * reach the caller as exceptions. The bitmap variants fetch the bytes through their byte
 * counterparts and decode them in this process.
 */
#include "controller/IPCLogonClientFaceCaptureControl.h"

#include <limits>

#include "ipc/CallSteps.h"
#include "ipc/ProtocolTexts.h"

namespace zandrel {

namespace {

constexpr std::uint32_t kAllOnes = std::numeric_limits<std::uint32_t>::max();

// Camera indexes are 32-bit size values on the wire; the all-ones index
// (no camera) stays all ones in either width.
std::uint32_t WireIndex(std::size_t index) {
  return index == std::numeric_limits<std::size_t>::max() ? kAllOnes
                                                          : static_cast<std::uint32_t>(index);
}

// Plain widening would turn the all-ones value into 4294967295 in a 64-bit build, which no longer
// equals the no-camera index and would pass for a real one.
std::size_t IndexOf(std::uint32_t value) {
  return value == kAllOnes ? std::numeric_limits<std::size_t>::max() : value;
}

// The step refers to face rather than holding a copy, so face must outlive the call. It is
// assigned as a whole, after the raw bytes have been read.
WireStep FaceResult(FaceDetectionData& face) {
  return [&face](WireBuffer buffer, std::uint64_t& cursor) {
    std::array<std::uint8_t, FaceDetectionData::kWireSize> bytes{};
    ReadRaw(buffer, cursor, bytes);
    face = FaceDetectionData::FromWire(bytes);
  };
}

}  // namespace

// The client builds the request and answer tags from the interface word and the operation name.
// The name strings in this class are therefore part of the protocol and must match the service's.
void IPCLogonClientFaceCaptureControl::Call(const char* operation, const WireStep& writeRequest,
                                            const WireStep& readAnswer) {
  client_->Call(texts::kFaceCaptCtrl, operation, writeRequest, readAnswer);
}

// The buffer has to exist before the call, because the answer step writes through the pointer.
PictureBytes IPCLogonClientFaceCaptureControl::PictureOf(const char* operation) {
  PictureBytes picture = MakePictureBytes();
  Call(operation, steps::NoArguments, steps::BytesResult(*picture));
  return picture;
}

// Even without results the service's answer is awaited, so a return means that the service has
// answered the command.
void IPCLogonClientFaceCaptureControl::Command(const char* operation) {
  Call(operation, steps::NoArguments, steps::NoResults);
}

void IPCLogonClientFaceCaptureControl::SetMode(std::int32_t mode) {
  Call("SetMode", steps::Int32Argument(mode), steps::NoResults);
}

std::size_t IPCLogonClientFaceCaptureControl::EnumerateCameras() {
  std::uint32_t count = 0;
  Call("EnumerateCameras", steps::NoArguments, steps::SizeResult(count));
  return count;
}

std::wstring IPCLogonClientFaceCaptureControl::GetCameraName(std::size_t camera) {
  std::wstring name;
  Call("GetCameraName", steps::SizeArgument(WireIndex(camera)), steps::WStringResult(name));
  return name;
}

// An empty picture gives the empty bitmap; bytes that are no consistent BMP throw.
SharedBitmap IPCLogonClientFaceCaptureControl::ExportCameraPicture(std::size_t camera) {
  return BitmapOfPicture(ExportCameraPictureBytes(camera));
}

PictureBytes IPCLogonClientFaceCaptureControl::ExportCameraPictureBytes(std::size_t camera) {
  PictureBytes picture = MakePictureBytes();
  Call("ExportCameraPicture", steps::SizeArgument(WireIndex(camera)),
       steps::BytesResult(*picture));
  return picture;
}

std::int32_t IPCLogonClientFaceCaptureControl::Capture() {
  std::int32_t result = 0;
  Call("Capture", steps::NoArguments, steps::Int32Result(result));
  return result;
}

CaptureCombinedResult IPCLogonClientFaceCaptureControl::CaptureCombined() {
  CaptureCombinedResult result;
  result.picture = MakePictureBytes();
  // The answer's values follow one another without names, and each read leaves the cursor at the
  // start of the next. The order flag, status, picture, face must stay as it is.
  Call("CaptureCombined", steps::NoArguments, [&](WireBuffer buffer, std::uint64_t& cursor) {
    ReadByte(buffer, cursor, result.flag);
    ReadInt32(buffer, cursor, result.status);
    ReadByteVector(buffer, cursor, *result.picture);
    FaceResult(result.face)(buffer, cursor);
  });
  return result;
}

SharedBitmap IPCLogonClientFaceCaptureControl::ExportCapturedPicture() {
  return BitmapOfPicture(ExportCapturedPictureBytes());
}

PictureBytes IPCLogonClientFaceCaptureControl::ExportCapturedPictureBytes() {
  return PictureOf("ExportCapturedPicture");
}

FaceDetectionData IPCLogonClientFaceCaptureControl::GetFaceDetectionData() {
  FaceDetectionData face;
  Call("GetFaceDetectionData", steps::NoArguments, FaceResult(face));
  return face;
}

SharedBitmap IPCLogonClientFaceCaptureControl::ExportCapturedFacePicture() {
  return BitmapOfPicture(ExportCapturedFacePictureBytes());
}

PictureBytes IPCLogonClientFaceCaptureControl::ExportCapturedFacePictureBytes() {
  return PictureOf("ExportCapturedFacePicture");
}

PictureBytes IPCLogonClientFaceCaptureControl::ExportResult() { return PictureOf("ExportResult"); }

void IPCLogonClientFaceCaptureControl::SetCaptureCamera(std::size_t camera) {
  Call("SetCaptureCamera", steps::SizeArgument(WireIndex(camera)), steps::NoResults);
}

// Unlike the count from EnumerateCameras, this value may be the all-ones index, so it goes through
// IndexOf.
std::size_t IPCLogonClientFaceCaptureControl::GetDefaultCamera() {
  std::uint32_t camera = 0;
  Call("GetDefaultCamera", steps::NoArguments, steps::SizeResult(camera));
  return IndexOf(camera);
}

void IPCLogonClientFaceCaptureControl::Stop() { Command("Stop"); }

void IPCLogonClientFaceCaptureControl::StartOperation() { Command("StartOperation"); }

bool IPCLogonClientFaceCaptureControl::OperationStarted() {
  bool started = false;
  Call("OperationStarted", steps::NoArguments, steps::BoolResult(started));
  return started;
}

// No count is kept here: pairing Acquire with Release is up to the caller.
void IPCLogonClientFaceCaptureControl::Acquire() { Command("Acquire"); }

void IPCLogonClientFaceCaptureControl::Release() { Command("Release"); }

}  // namespace zandrel
