// The face list's thumbnails: their size from the list's height, and a
// picture turned into one.
#pragma once

#include "controller/ServicePictures.h"
#include "platform/WinGdi.h"

namespace zandrel {

struct ThumbnailSize {
  int width = 0;
  int height = 0;
};

// Room for a caption row below the pictures, but never smaller than
// 35 high; pictures are portraits of three to four.
ThumbnailSize ThumbnailSizeFor(int listClientHeight);

// Replaces the picture in `slot` by a width x height thumbnail of it: white,
// with the picture fitted into its top-left corner. The old picture goes when
// its last holder lets go. A slot without a usable picture gets a white
// thumbnail; an empty size leaves the slot as it is.
void MakeThumbnail(HDC dc, SharedBitmap& slot, int width, int height);

}  // namespace zandrel
