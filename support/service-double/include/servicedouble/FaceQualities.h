// The face record that the double's face mode answers CaptureCombined with,
// and the mapping of what detection found onto its three quality values:
//
//   1. confidence: the detector's confidence (0..100), rounded. The logon
//      tool draws the face green and lets enrolment accept it from 50 on.
//   2. size: the face box's width against the frame's, 200 x box width /
//      frame width, at most 100. A face from a quarter to three eighths of
//      the frame wide (160 to 240 of 640 pixels) reads 50 to 75, the band
//      the logon tool accepts; a face farther away reads less, a nearer one
//      more.
//   3. sharpness: the mean absolute difference between each pixel of the
//      face box and its right and lower neighbours, times 4, at most 100.
//      The logon tool shows it without judging it; an enlarged photo or a
//      blurred frame reads low.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "NleFaceRecords.h"
#include "servicedouble/Recognition.h"

namespace servicedouble {

using FaceRecord = std::array<std::uint8_t, kFaceDataBytes>;
using FaceQualityValues = std::array<std::int32_t, 3>;

FaceQualityValues FaceQualities(double confidence, std::int32_t faceWidth,
                                std::int32_t frameWidth, double sharpness);

// Whether the logon tool would draw the face green: quality 1 at least 50,
// quality 2 from 50 to 75.
bool QualityAcceptable(const FaceQualityValues& qualities);

// The sharpness measure of quality 3 over the box (clipped to the image);
// 0 for a box without pixels inside the image.
double Sharpness(const std::uint8_t* pixels, std::size_t stride, std::int32_t width,
                 std::int32_t height, const NleFace& box);

// The qualities of what detection found in a frame (`pixels`, rows
// `stride` bytes apart), all 0 when it found no face.
FaceQualityValues QualitiesOf(const NleDetectionDetails& details, const std::uint8_t* pixels,
                              std::size_t stride, std::int32_t width, std::int32_t height);

// The 60-byte record: face found, box, eyes found, the eyes (left of the
// image first), the qualities, and in bytes 52..55, which the logon tool
// does not read, the number of the frame within its capture (from 0).
FaceRecord MakeFaceRecord(const NleDetectionDetails& details, const FaceQualityValues& qualities,
                          std::uint32_t frame);

}  // namespace servicedouble
