#include "controls/input/CPictureBox.h"

#include "controls/input/DrawBitmapFit.h"

namespace zandrel {

BEGIN_MESSAGE_MAP(CPictureBox, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CPictureBox::SetPicture(SharedBitmap picture) {
  picture_ = std::move(picture);
  // The static's own image would be painted under the picture.
  if (picture_.Get() != nullptr) SetBitmap(nullptr);
  InvalidateRect(nullptr, FALSE);
}

void CPictureBox::OnPaint() {
  if (picture_.Get() == nullptr) {
    Default();
    return;
  }
  RECT update{};
  if (!::GetUpdateRect(m_hWnd, &update, FALSE)) return;
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  DrawBitmapFit(picture_.Get(), dc, client.left, client.top, client.right, client.bottom);
}

}  // namespace zandrel
