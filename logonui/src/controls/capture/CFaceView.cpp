#include "controls/capture/CFaceView.h"

#include "controls/capture/DrawFacePicture.h"

namespace zandrel {

BEGIN_MESSAGE_MAP(CFaceView, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CFaceView::SetPicture(const FaceDetectionData& face, std::wstring text,
                           SharedBitmap picture) {
  face_ = face;
  text_ = std::move(text);
  picture_ = std::move(picture);
  if (picture_.Get() == nullptr) return;
  // The static's own image would be painted under the frame.
  SetBitmap(nullptr);
  // Every tick repaints the whole frame; erasing first would only flicker.
  InvalidateRect(nullptr, FALSE);
}

void CFaceView::Clear() { SetPicture(FaceDetectionData{}, std::wstring(), SharedBitmap()); }

void CFaceView::OnPaint() {
  if (picture_.Get() == nullptr) {
    Default();
    return;
  }
  RECT update{};
  if (!::GetUpdateRect(m_hWnd, &update, FALSE)) return;
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  DrawFacePicture(face_, dc, picture_.Get(), client.left, client.top, client.right,
                  client.bottom, text_);
}

}  // namespace zandrel
