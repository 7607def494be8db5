#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "controller/FaceCaptureControl.h"
#include "servicedouble/FaceQualities.h"

namespace servicedouble {
namespace {

TEST(FaceQualitiesTest, DetectionMapsOntoTheThreeBars) {
  const struct {
    double confidence;
    std::int32_t faceWidth;
    std::int32_t frameWidth;
    double sharpness;
    FaceQualityValues expected;
    bool acceptable;
  } cases[] = {
      // A quarter and three eighths of the frame wide: the ends of the
      // band the logon tool accepts.
      {72.4, 160, 640, 10, {72, 50, 40}, true},
      {49.6, 240, 640, 30, {50, 75, 100}, true},
      {49.4, 200, 640, 5, {49, 63, 20}, false},
      // Too near, too far.
      {90, 245, 640, 2.5, {90, 77, 10}, false},
      {90, 100, 640, 2.5, {90, 31, 10}, false},
      // Out of range values are held to 0..100.
      {150, 700, 640, 40, {100, 100, 100}, false},
      {-3, 160, 0, -1, {0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.confidence);
    const FaceQualityValues qualities =
        FaceQualities(c.confidence, c.faceWidth, c.frameWidth, c.sharpness);
    EXPECT_EQ(qualities, c.expected);
    EXPECT_EQ(QualityAcceptable(qualities), c.acceptable);
  }
}

TEST(FaceQualitiesTest, SharpnessIsTheMeanStepToTheNeighboursInsideTheBox) {
  // A 6 x 4 image: a checkerboard of 0 and 200 in columns 1..4 between
  // flat columns of 50.
  constexpr std::int32_t kWidth = 6, kHeight = 4;
  std::vector<std::uint8_t> pixels(kWidth * kHeight, 50);
  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 1; x <= 4; ++x) pixels[y * kWidth + x] = (x + y) % 2 ? 200 : 0;
  }
  const struct {
    const char* name;
    NleFace box;
    double expected;
  } cases[] = {
      {"inside the checkerboard", {1, 0, 3, 3, 0, 0, 0, 0}, 200},
      // Steps of 150, 50 and 150 to the right, none down.
      {"the flat column", {0, 0, 1, 3, 0, 0, 0, 0}, 350.0 / 6},
      // Columns 3 and 4 of rows 1 and 2: the last column's right step and
      // the last row's lower step are the image's, not past its edge.
      {"clipped at the corner", {3, 1, 50, 50, 0, 0, 0, 0}, 1400.0 / 8},
      {"outside the image", {-5, -5, 2, 2, 0, 0, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Sharpness(pixels.data(), kWidth, kWidth, kHeight, c.box), c.expected)
        << c.name;
  }
}

// A frame's qualities come from the box that detection found, measured in
// that frame; a frame without a face has none, whatever its pixels.
TEST(FaceQualitiesTest, AFramesQualitiesAreThoseOfItsFaceOrNone) {
  constexpr std::int32_t kWidth = 8, kHeight = 4;
  std::vector<std::uint8_t> pixels(kWidth * kHeight);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % 2 != 0 ? 40 : 0;
  NleDetectionDetails details{};
  details.Face = {0, 0, 4, 2, 0, 0, 0, 66.0};
  EXPECT_EQ(QualitiesOf(details, pixels.data(), kWidth, kWidth, kHeight), (FaceQualityValues{}));
  details.FaceAvailable = 1;
  // Half the frame wide; steps of 40 to the right and none down, a mean
  // step of 20.
  EXPECT_EQ(QualitiesOf(details, pixels.data(), kWidth, kWidth, kHeight),
            (FaceQualityValues{66, 100, 80}));
}

TEST(FaceQualitiesTest, TheRecordReadsBackInTheLogonToolsLayout) {
  NleDetectionDetails details{};
  details.FaceAvailable = 1;
  details.Face = {101, 82, 230, 240, 0, 0, 3, 77.5};
  details.EyesAvailable = 1;
  details.LeftEyeCenter = {170, 180, 60};
  details.RightEyeCenter = {262, 184, 55};
  const FaceRecord record = MakeFaceRecord(details, {78, 72, 31}, 0x01020304);
  const zandrel::FaceDetectionData face = zandrel::FaceDetectionData::FromWire(record);
  EXPECT_TRUE(face.faceFound);
  EXPECT_EQ((std::array{face.faceLeft, face.faceTop, face.faceWidth, face.faceHeight}),
            (std::array{101, 82, 230, 240}));
  EXPECT_TRUE(face.eyesFound);
  EXPECT_EQ((std::array{face.firstEyeX, face.firstEyeY, face.secondEyeX, face.secondEyeY}),
            (std::array{170, 180, 262, 184}));
  EXPECT_EQ(face.quality, (std::array{78, 72, 31}));
  EXPECT_TRUE(face.QualityAcceptable());
  EXPECT_EQ((std::array{record[52], record[53], record[54], record[55]}),
            (std::array<std::uint8_t, 4>{4, 3, 2, 1}));

  const zandrel::FaceDetectionData nobody =
      zandrel::FaceDetectionData::FromWire(MakeFaceRecord({}, {}, 0));
  EXPECT_FALSE(nobody.faceFound);
  EXPECT_FALSE(nobody.eyesFound);
}

}  // namespace
}  // namespace servicedouble
