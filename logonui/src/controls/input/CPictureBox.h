// A static control that shows a picture scaled to fit, in its top-left
// corner with its proportions kept.
#pragma once

#include "controller/ServicePictures.h"
#include "platform/mfc/Button.h"

namespace zandrel {

class CPictureBox : public CStatic {
 public:
  // Keeps the picture (an empty one shows the static's own painting) and
  // repaints without erasing, so the old picture is drawn over, not blanked.
  void SetPicture(SharedBitmap picture);

 protected:
  void OnPaint();

 private:
  SharedBitmap picture_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
