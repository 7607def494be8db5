#include "controls/capture/DrawFacePicture.h"

#include <algorithm>
#include <cmath>

#include "platform/GdiDrawing.h"
#include "platform/GdiRegions.h"
#include "platform/GdiText.h"
#include "platform/WinUser.h"

namespace zandrel {

namespace {

// Where the frame lands in the view: its rows and the source rows cut to them.
struct FrameFit {
  float scale;
  int drawTop;
  int drawHeight;
  int sourceTop;
  int sourceHeight;
};

FrameFit FitFrame(int width, int height, int left, int top, int right, int bottom) {
  const int viewWidth = right - left;
  const int viewHeight = bottom - top;
  FrameFit fit{};
  // Single precision, as the scale has always been computed.
  fit.scale = static_cast<float>(viewWidth) / static_cast<float>(width);
  const float scaledHeight = static_cast<float>(height) * fit.scale;
  fit.drawHeight = scaledHeight < static_cast<float>(viewHeight) ? static_cast<int>(scaledHeight)
                                                                 : viewHeight;
  fit.drawTop = top + (viewHeight - fit.drawHeight) / 2;
  fit.sourceHeight = static_cast<int>(static_cast<float>(fit.drawHeight) / fit.scale);
  fit.sourceTop = (height - fit.sourceHeight) / 2;
  return fit;
}

// A frame position in view pixels. Positions are kept within the frame's
// width of the clip rectangle, so that a far-off face still falls outside
// it and nothing outside int's range is converted.
class ViewMapping {
 public:
  ViewMapping(const FrameFit& fit, int left, int right)
      : fit_(fit), left_(left), right_(right) {}

  int X(double frameX) const {
    return Held(left_ + static_cast<double>(fit_.scale) * frameX, left_, right_);
  }
  int Y(double frameY) const {
    return Held(fit_.drawTop + static_cast<double>(fit_.scale) * (frameY - fit_.sourceTop),
                fit_.drawTop, fit_.drawTop + fit_.drawHeight);
  }

 private:
  // Two pixels: the width of the face frame.
  static constexpr double kMargin = 2;

  static int Held(double position, int low, int high) {
    return static_cast<int>(std::trunc(std::clamp(position, low - kMargin, high + kMargin)));
  }

  const FrameFit& fit_;
  int left_;
  int right_;
};

void DrawFaceMarks(const FaceDetectionData& face, HDC dc, const ViewMapping& map,
                   const std::wstring& text) {
  const COLORREF colour = FaceColour(face);
  const HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  const HBRUSH brush = ::CreateSolidBrush(colour);
  if (face.eyesFound) {
    const HGDIOBJ previousPen = ::SelectObject(dc, pen);
    ::MoveToEx(dc, map.X(face.firstEyeX), map.Y(face.firstEyeY), nullptr);
    ::LineTo(dc, map.X(face.secondEyeX), map.Y(face.secondEyeY));
    ::SelectObject(dc, previousPen);
  }
  if (face.faceFound) {
    // Sums in double: x + width overflows int for hostile records.
    RECT frame{map.X(face.faceLeft),
               map.Y(face.faceTop),
               map.X(static_cast<double>(face.faceLeft) + face.faceWidth),
               map.Y(static_cast<double>(face.faceTop) + face.faceHeight)};
    ::FrameRect(dc, &frame, brush);
    frame = RECT{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
    ::FrameRect(dc, &frame, brush);
    if (!text.empty()) {
      RECT below{frame.left, frame.bottom + 3, frame.right, frame.bottom + 23};
      ::SetTextColor(dc, colour);
      ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &below,
                  DT_CENTER | DT_NOCLIP);
    }
  }
  ::DeleteObject(pen);
  ::DeleteObject(brush);
}

}  // namespace

void DrawFacePicture(const FaceDetectionData& face, HDC dc, HBITMAP picture, int left, int top,
                     int right, int bottom, const std::wstring& text) {
  BITMAP header{};
  if (picture == nullptr || ::GetObjectW(picture, sizeof(header), &header) != sizeof(header) ||
      header.bmWidth <= 0 || header.bmHeight <= 0) {
    return;
  }
  const FrameFit fit = FitFrame(header.bmWidth, header.bmHeight, left, top, right, bottom);
  const HDC source = ::CreateCompatibleDC(dc);
  const HGDIOBJ previousBitmap = ::SelectObject(source, picture);
  const int previousMode = ::SetStretchBltMode(dc, COLORONCOLOR);
  // One row more than drawn, so that rounding never leaves the last row empty.
  ::StretchBlt(dc, left, fit.drawTop, right - left, fit.drawHeight + 1, source, 0, fit.sourceTop,
               header.bmWidth, fit.sourceHeight, SRCCOPY);
  ::SetStretchBltMode(dc, previousMode);
  ::SelectObject(source, previousBitmap);
  ::DeleteDC(source);

  ::SetBkMode(dc, TRANSPARENT);
  if (!face.faceFound && !face.eyesFound) return;
  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, left, fit.drawTop, right, fit.drawTop + fit.drawHeight);
  DrawFaceMarks(face, dc, ViewMapping(fit, left, right), text);
  ::RestoreDC(dc, saved);
}

}  // namespace zandrel
