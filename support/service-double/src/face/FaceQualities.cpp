/*
 * Rates a detected face by confidence, size and sharpness, each as a whole number from 0 to 100,
 * and packs the detection with these ratings into the wire's face record. QualitiesOf measures the
 * sharpness and passes it to FaceQualities; QualityAcceptable then decides whether the frame
 * counts towards a capture.
 */
#include "servicedouble/FaceQualities.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace servicedouble {

namespace {

constexpr double kSizeScale = 200;
constexpr double kSharpnessScale = 4;
constexpr std::int32_t kLeastConfidence = 50;
constexpr std::int32_t kLeastSize = 50;
constexpr std::int32_t kMostSize = 75;

std::int32_t Percent(double value) {
  return static_cast<std::int32_t>(std::lround(std::clamp(value, 0.0, 100.0)));
}

}  // namespace

FaceQualityValues FaceQualities(double confidence, std::int32_t faceWidth,
                                std::int32_t frameWidth, double sharpness) {
  // Size 50 is a quarter of the frame's width and 75 three eighths. After rounding, a 640 pixel
  // wide frame passes QualityAcceptable with faces 159 to 241 pixels wide: 158 gives 49 and 242
  // gives 76.
  const double size = frameWidth > 0 ? kSizeScale * faceWidth / frameWidth : 0;
  return {Percent(confidence), Percent(size), Percent(kSharpnessScale * sharpness)};
}

// Only confidence and size are judged; the sharpness is reported but turns no frame down.
bool QualityAcceptable(const FaceQualityValues& qualities) {
  return qualities[0] >= kLeastConfidence && qualities[1] >= kLeastSize &&
         qualities[1] <= kMostSize;
}

// The mean absolute step from a pixel to its right and lower neighbours inside the box. A ramp
// that rises by 10 per column and is even down the rows gives (10 + 0) / 2 = 5, which
// FaceQualities scales to 20. A box with no usable pixel in the frame gives 0.
double Sharpness(const std::uint8_t* pixels, std::size_t stride, std::int32_t width,
                 std::int32_t height, const NleFace& box) {
  // The last row and column have no lower or right neighbour inside.
  const std::int64_t left = std::max<std::int64_t>(box.X, 0);
  const std::int64_t top = std::max<std::int64_t>(box.Y, 0);
  // Widened to 64 bits before the sum, so a box near the integer limits cannot overflow. Right and
  // bottom are exclusive.
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{box.X} + box.Width, width - 1);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{box.Y} + box.Height, height - 1);
  if (right <= left || bottom <= top) return 0;
  std::uint64_t sum = 0;
  for (std::int64_t y = top; y < bottom; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* below = row + stride;
    for (std::int64_t x = left; x < right; ++x) {
      sum += static_cast<std::uint64_t>(std::abs(row[x + 1] - row[x]) + std::abs(below[x] - row[x]));
    }
  }
  const auto count = static_cast<double>((right - left) * (bottom - top));
  return static_cast<double>(sum) / (2 * count);
}

FaceQualityValues QualitiesOf(const NleDetectionDetails& details, const std::uint8_t* pixels,
                              std::size_t stride, std::int32_t width, std::int32_t height) {
  if (!details.FaceAvailable) return {};
  return FaceQualities(details.Face.Confidence, details.Face.Width, width,
                       Sharpness(pixels, stride, width, height, details.Face));
}

// The padding after each flag byte keeps the 32-bit fields on multiples of four: the face box
// starts at byte 4, the eyes' flag is byte 20, their centres start at 24 and the qualities at 40.
// The order of the writes is the layout.
FaceRecord MakeFaceRecord(const NleDetectionDetails& details, const FaceQualityValues& qualities,
                          std::uint32_t frame) {
  FaceRecord record{};
  Encoder out(record);
  out.Byte(details.FaceAvailable ? 1 : 0);
  for (int pad = 0; pad < 3; ++pad) out.Byte(0);
  const NleFace& face = details.Face;
  for (const std::int32_t field : {face.X, face.Y, face.Width, face.Height}) out.Int32(field);
  out.Byte(details.EyesAvailable ? 1 : 0);
  for (int pad = 0; pad < 3; ++pad) out.Byte(0);
  for (const std::int32_t field : {details.LeftEyeCenter.X, details.LeftEyeCenter.Y,
                                   details.RightEyeCenter.X, details.RightEyeCenter.Y}) {
    out.Int32(field);
  }
  for (const std::int32_t quality : qualities) out.Int32(quality);
  out.Int32(static_cast<std::int32_t>(frame));
  return record;
}

}  // namespace servicedouble
