// A static control that shows a picture scaled to fit, in its top-left
// corner with its proportions kept.
#pragma once

#include "controls/CPictureStatic.h"

namespace zandrel {

class CPictureBox : public CPictureStatic {
 public:
  // Keeps the picture (an empty one shows the static's own painting) and
  // repaints without erasing, so the old picture is drawn over, not blanked.
  void SetPicture(SharedBitmap picture);

 protected:
  void DrawPicture(HDC dc, const RECT& client) override;
};

}  // namespace zandrel
