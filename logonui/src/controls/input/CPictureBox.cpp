#include "controls/input/CPictureBox.h"

#include "controls/input/DrawBitmapFit.h"

namespace zandrel {

void CPictureBox::SetPicture(SharedBitmap picture) {
  KeepPicture(std::move(picture));
  // The static's own image would be painted under the picture.
  if (Picture() != nullptr) SetBitmap(nullptr);
  InvalidateRect(nullptr, FALSE);
}

void CPictureBox::DrawPicture(HDC dc, const RECT& client) {
  DrawBitmapFit(Picture(), dc, client.left, client.top, client.right, client.bottom);
}

}  // namespace zandrel
