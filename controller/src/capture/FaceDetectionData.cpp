/*
 * Decodes the fixed-size face record and judges its quality values; that one judgement picks the
 * frame colour and, with a found face, lets enrolment start.
 */
#include "bytes/ByteCursor.h"
#include "controller/FaceCaptureControl.h"

namespace zandrel {

namespace {

constexpr std::uint64_t kFaceOffset = 4;
constexpr std::uint64_t kEyesFoundOffset = 20;
constexpr std::uint64_t kEyesOffset = 24;
constexpr std::int32_t kLeastQuality = 50;
constexpr std::int32_t kMostSecondQuality = 75;

std::int32_t Int32At(nbase::ByteReader& reader) {
  std::uint32_t value = 0;
  reader.Read(value);  // within the fixed 60 bytes
  return static_cast<std::int32_t>(value);
}

}  // namespace

FaceDetectionData FaceDetectionData::FromWire(std::span<const std::uint8_t, kWireSize> bytes) {
  FaceDetectionData face;
  nbase::ByteReader reader(bytes);
  face.faceFound = bytes[0] != 0;
  // Each flag is one byte in a four-byte slot, so the integers start at 4 and 24, not right behind
  // the flags.
  reader.Seek(kFaceOffset);
  for (std::int32_t* field : {&face.faceLeft, &face.faceTop, &face.faceWidth, &face.faceHeight}) {
    *field = Int32At(reader);
  }
  face.eyesFound = bytes[kEyesFoundOffset] != 0;
  reader.Seek(kEyesOffset);
  // The list is in wire order, since each read takes the next four bytes.
  for (std::int32_t* field : {&face.firstEyeX, &face.firstEyeY, &face.secondEyeX,
                              &face.secondEyeY, &face.quality[0], &face.quality[1],
                              &face.quality[2]}) {
    *field = Int32At(reader);
  }
  return face;
}

// Both bounds are inclusive: a second value of 75 passes and 76 fails, however high the first. The
// third value has no say.
bool FaceDetectionData::QualityAcceptable() const noexcept {
  return quality[0] >= kLeastQuality && quality[1] >= kLeastQuality &&
         quality[1] <= kMostSecondQuality;
}

std::uint32_t FaceColour(const FaceDetectionData& face) noexcept {
  return face.QualityAcceptable() ? kFaceColourGood : kFaceColourPoor;
}

bool EnrolmentStartAllowed(const FaceDetectionData& face) noexcept {
  return face.faceFound && face.QualityAcceptable();
}

}  // namespace zandrel
