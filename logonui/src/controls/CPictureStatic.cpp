/*
 * Chooses at each WM_PAINT between the static's own painting and the picture a derived class draws
 * through DrawPicture.
 */
#include "controls/CPictureStatic.h"

namespace zandrel {

BEGIN_MESSAGE_MAP(CPictureStatic, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CPictureStatic::OnPaint() {
  if (Picture() == nullptr) {
    Default();
    return;
  }
  RECT update{};
  // Asked before CPaintDC is made, because that validates the update region and would leave
  // nothing to find.
  if (!::GetUpdateRect(m_hWnd, &update, FALSE)) return;
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  DrawPicture(dc, client);
}

}  // namespace zandrel
