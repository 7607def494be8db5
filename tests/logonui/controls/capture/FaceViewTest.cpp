// The face view's drawing: the frame scaled to the view's width and cut or
// centred vertically, the face frame and eye line where the record puts
// them in green exactly when the face is usable, and hostile records drawn
// safely inside the view.
#include <gtest/gtest.h>

#include <climits>

#include "controls/capture/DrawFacePicture.h"
#include "logonui/TestCanvas.h"

namespace logonuitest {
namespace {

constexpr COLORREF kFramePixels = RGB(90, 90, 90);
constexpr COLORREF kUntouched = RGB(10, 20, 200);
constexpr COLORREF kAllowedFaceGreen = RGB(0, 255, 0);
constexpr COLORREF kRefusedFaceRed = RGB(255, 0, 0);

zandrel::FaceDetectionData Face(int x, int y, int width, int height, int first, int second) {
  zandrel::FaceDetectionData face;
  face.faceFound = face.eyesFound = true;
  face.faceLeft = x;
  face.faceTop = y;
  face.faceWidth = width;
  face.faceHeight = height;
  // In 64 bits, wrapped into the record as another process would send it.
  face.firstEyeX = static_cast<int>(x + width / 4LL);
  face.secondEyeX = static_cast<int>(x + width * 3LL / 4);
  face.firstEyeY = face.secondEyeY = static_cast<int>(y + height / 2LL);
  face.quality = {first, second, 0};
  return face;
}

// A camera frame of one colour, drawn into a 320 x 240 view.
class FaceViewDrawing : public ::testing::Test {
 protected:
  void Draw(const zandrel::FaceDetectionData& face, int frameWidth, int frameHeight,
            const std::wstring& text = L"") {
    Canvas frame(frameWidth, frameHeight, kFramePixels);
    frame.Unselect();
    zandrel::DrawFacePicture(face, view_.Dc(), frame.Bitmap(), 0, 0, 320, 240, text);
  }
  void Clear() {
    const RECT all{0, 0, 320, 240};
    const HBRUSH brush = CreateSolidBrush(kUntouched);
    FillRect(view_.Dc(), &all, brush);
    DeleteObject(brush);
  }
  int CountOf(COLORREF colour, RECT area) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) count += view_.At(x, y) == colour ? 1 : 0;
    }
    return count;
  }

  Canvas view_{320, 240, kUntouched};
};

TEST_F(FaceViewDrawing, TheFaceIsGreenExactlyWhenItsQualityAllowsEnrolment) {
  const struct {
    int first;
    int second;
    COLORREF colour;
  } cases[] = {{50, 50, kAllowedFaceGreen},
               {50, 75, kAllowedFaceGreen},
               {49, 60, kRefusedFaceRed},
               {60, 49, kRefusedFaceRed},
               {60, 76, kRefusedFaceRed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "/" << c.second);
    Draw(Face(100, 60, 200, 240, c.first, c.second), 640, 480);
    // Scale 0.5: the face spans (50, 30) to (150, 150); two pixels of frame.
    for (const POINT p : {POINT{50, 30}, POINT{51, 31}, POINT{149, 149}, POINT{148, 148},
                          POINT{100, 30}, POINT{50, 100}}) {
      EXPECT_EQ(view_.At(p.x, p.y), c.colour) << p.x << "," << p.y;
    }
    EXPECT_EQ(view_.At(52, 32), kFramePixels);
    EXPECT_EQ(view_.At(49, 29), kFramePixels);
    EXPECT_EQ(view_.At(150, 150), kFramePixels);
    // The eye line joins (75, 90) and (125, 90).
    EXPECT_EQ(view_.At(75, 90), c.colour);
    EXPECT_EQ(view_.At(100, 90), c.colour);
    EXPECT_EQ(view_.At(100, 91), kFramePixels);
    EXPECT_EQ(view_.At(74, 90), kFramePixels);
  }
}

TEST_F(FaceViewDrawing, WithoutItsFlagsTheRecordDrawsNothingOverTheFrame) {
  zandrel::FaceDetectionData face = Face(100, 60, 200, 240, 60, 60);
  face.faceFound = face.eyesFound = false;
  Draw(face, 640, 480, L"Live detection OFF!");
  EXPECT_EQ(CountOf(kFramePixels, {0, 0, 320, 240}), 320 * 240);
}

TEST_F(FaceViewDrawing, OnlyAFoundFaceGetsItsFrameAndTheTextBelowIt) {
  zandrel::FaceDetectionData face = Face(100, 60, 200, 240, 60, 60);
  face.faceFound = false;
  Draw(face, 640, 480, L"Live detection OFF!");
  EXPECT_EQ(view_.At(50, 30), kFramePixels);
  EXPECT_EQ(view_.At(100, 90), kAllowedFaceGreen);
  EXPECT_EQ(CountOf(kAllowedFaceGreen, {0, 148, 320, 240}), 0);

  Draw(Face(100, 60, 200, 240, 60, 60), 640, 480, L"Live detection OFF!");
  // From 3 to 23 pixels below the inner frame's bottom edge (148).
  EXPECT_GT(CountOf(kAllowedFaceGreen, {51, 151, 149, 172}), 0);
  EXPECT_EQ(CountOf(kAllowedFaceGreen, {0, 172, 320, 240}), 0);
}

TEST_F(FaceViewDrawing, AFrameIsScaledToTheViewsWidthAndCentredOrCut) {
  zandrel::FaceDetectionData none;
  Draw(none, 640, 480);
  EXPECT_EQ(CountOf(kFramePixels, {0, 0, 320, 240}), 320 * 240);

  Clear();
  Draw(none, 640, 360);
  // 180 rows from row 30, and the one row more that the copy always takes.
  EXPECT_EQ(CountOf(kUntouched, {0, 0, 320, 30}), 320 * 30);
  EXPECT_EQ(CountOf(kFramePixels, {0, 30, 320, 211}), 320 * 181);
  EXPECT_EQ(CountOf(kUntouched, {0, 211, 320, 240}), 320 * 29);
}

TEST_F(FaceViewDrawing, FramesWithoutPixelsAndHostileRecordsDrawSafelyInsideTheView) {
  Canvas wide(360, 280, kUntouched);
  const HBRUSH brush = CreateSolidBrush(kRefusedFaceRed);
  zandrel::DrawFacePicture(Face(1, 1, 5, 5, 60, 60), wide.Dc(), reinterpret_cast<HBITMAP>(brush),
                           20, 20, 340, 260, L"x");
  DeleteObject(brush);
  const HBITMAP empty = CreateBitmap(0, 0, 1, 32, nullptr);
  zandrel::DrawFacePicture(Face(1, 1, 5, 5, 60, 60), wide.Dc(), empty, 20, 20, 340, 260, L"x");
  if (empty != nullptr) DeleteObject(empty);
  zandrel::DrawFacePicture(Face(1, 1, 5, 5, 60, 60), wide.Dc(), nullptr, 20, 20, 340, 260, L"x");
  EXPECT_EQ(wide.At(180, 140), kUntouched);

  Canvas frame(640, 480, kFramePixels);
  frame.Unselect();
  const zandrel::FaceDetectionData hostile[] = {
      Face(INT_MAX, INT_MAX, INT_MAX, INT_MAX, 60, 60),
      Face(INT_MIN, INT_MIN, INT_MIN, INT_MIN, 60, 60),
      Face(INT_MIN, INT_MAX, INT_MAX, INT_MIN, 60, 60),
      Face(300, 200, -500, -400, 60, 60),
  };
  for (const zandrel::FaceDetectionData& face : hostile) {
    zandrel::DrawFacePicture(face, wide.Dc(), frame.Bitmap(), 20, 20, 340, 260, L"text");
    // Row 260 is the row more that the frame's copy always takes.
    for (int x = 0; x < 360; ++x) {
      ASSERT_EQ(wide.At(x, 19), kUntouched) << x;
      ASSERT_EQ(wide.At(x, 261), kUntouched) << x;
    }
    for (int y = 0; y < 280; ++y) {
      ASSERT_EQ(wide.At(19, y), kUntouched) << y;
      ASSERT_EQ(wide.At(340, y), kUntouched) << y;
    }
  }
}

}  // namespace
}  // namespace logonuitest
