// The camera frame of the capture pages with the detected face framed, over
// the static control it is subclassed onto.
#pragma once

#include <string>

#include "controller/FaceCaptureControl.h"
#include "controls/CPictureStatic.h"

namespace zandrel {

class CFaceView : public CPictureStatic {
 public:
  // Keeps the three; a frame is drawn at the next paint. Without a frame
  // nothing is invalidated: the view keeps what it shows until it repaints
  // as the static's own black rectangle.
  void SetPicture(const FaceDetectionData& face, std::wstring text, SharedBitmap picture);
  void Clear();

 protected:
  void DrawPicture(HDC dc, const RECT& client) override;

 private:
  FaceDetectionData face_;
  std::wstring text_;
};

}  // namespace zandrel
