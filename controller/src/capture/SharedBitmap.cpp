#include "controller/ServicePictures.h"

namespace zandrel {

SharedBitmap BitmapOfPicture(const PictureBytes& picture) {
  if (!picture || picture->empty()) return MakeEmptySharedBitmap();
  return BitmapFromBmpBytes(*picture);
}

}  // namespace zandrel
