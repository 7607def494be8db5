/*
 * Wraps bitmap handles for shared ownership and decodes picture bytes into them; a null or empty
 * picture yields the empty bitmap.
 */
#include "controller/ServicePictures.h"

#include "controller/GdiHolders.h"

namespace zandrel {

SharedBitmap::SharedBitmap(Handle handle) : handle_(ShareGdiObject(handle)) {}

SharedBitmap BitmapOfPicture(const PictureBytes& picture) {
  if (!picture || picture->empty()) return MakeEmptySharedBitmap();
  return BitmapFromBmpBytes(*picture);
}

}  // namespace zandrel
