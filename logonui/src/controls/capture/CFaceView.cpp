#include "controls/capture/CFaceView.h"

#include "controls/capture/DrawFacePicture.h"

namespace zandrel {

void CFaceView::SetPicture(const FaceDetectionData& face, std::wstring text,
                           SharedBitmap picture) {
  face_ = face;
  text_ = std::move(text);
  KeepPicture(std::move(picture));
  if (Picture() == nullptr) return;
  // The static's own image would be painted under the frame.
  SetBitmap(nullptr);
  // Every tick repaints the whole frame; erasing first would only flicker.
  InvalidateRect(nullptr, FALSE);
}

void CFaceView::Clear() { SetPicture(FaceDetectionData{}, std::wstring(), SharedBitmap()); }

void CFaceView::DrawPicture(HDC dc, const RECT& client) {
  DrawFacePicture(face_, dc, Picture(), client.left, client.top, client.right, client.bottom,
                  text_);
}

}  // namespace zandrel
