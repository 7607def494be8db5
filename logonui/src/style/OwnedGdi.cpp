/*
 * Creates, moves and deletes the GDI handles behind style fonts and bitmaps, leaving each handle
 * with one owner.
 */
#include "style/OwnedGdi.h"

#include "platform/WinUser.h"
#include "platform/mfc/ModuleState.h"

namespace zandrel {

// If CreateFontW fails the handle stays null, and Get() returns that null.
StyleFont::StyleFont(int height, int weight, bool italic, int orientation, const wchar_t* face)
    : font_(CreateFontW(height, 0, 0, orientation, weight, italic ? TRUE : FALSE, FALSE, FALSE,
                        ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        FF_SWISS, face)) {}

StyleFont::~StyleFont() {
  if (font_ != nullptr) DeleteObject(font_);
}

// The old handle leaves with the temporary, which deletes it on return. Moving an object onto
// itself keeps its handle, because the swap puts it back.
StyleFont& StyleFont::operator=(StyleFont&& other) noexcept {
  StyleFont taken(std::move(other));
  std::swap(font_, taken.font_);
  return *this;
}

StyleBitmap::StyleBitmap(int number)
    : bitmap_(number == 0 ? nullptr
                          : LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(number))),
      number_(number) {}

StyleBitmap::~StyleBitmap() {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

StyleBitmap& StyleBitmap::operator=(StyleBitmap&& other) noexcept {
  StyleBitmap taken(std::move(other));
  std::swap(bitmap_, taken.bitmap_);
  std::swap(number_, taken.number_);
  return *this;
}

}  // namespace zandrel
