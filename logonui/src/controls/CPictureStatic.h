// A static control that shows a picture of its own in place of the static's
// painting while it has one. The picture box and the face view are such
// statics; they differ only in how the picture is drawn.
#pragma once

#include <utility>

#include "controller/ServicePictures.h"
#include "platform/mfc/Button.h"

namespace zandrel {

class CPictureStatic : public CStatic {
 protected:
  // Keeps the picture; an empty one hands painting back to the static.
  void KeepPicture(SharedBitmap picture) { picture_ = std::move(picture); }
  HBITMAP Picture() const { return picture_.Get(); }

  // Without a picture the static paints; with one, and only when there is
  // something to update, the picture is drawn over the client area.
  void OnPaint();
  virtual void DrawPicture(HDC dc, const RECT& client) = 0;

 private:
  SharedBitmap picture_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
