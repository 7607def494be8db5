// The font and bitmap objects a style record owns: each holds one GDI handle
// and deletes it with the record, so that a page never frees what another
// page's record still draws with.
#pragma once

#include <utility>

#include "platform/GdiText.h"
#include "platform/WinGdi.h"

namespace zandrel {

class StyleFont {
 public:
  StyleFont() = default;
  StyleFont(int height, int weight, bool italic, int orientation, const wchar_t* face);
  ~StyleFont();
  StyleFont(StyleFont&& other) noexcept : font_(std::exchange(other.font_, nullptr)) {}
  StyleFont& operator=(StyleFont&& other) noexcept;

  HFONT Get() const { return font_; }

 private:
  HFONT font_ = nullptr;
};

class StyleBitmap {
 public:
  StyleBitmap() = default;
  // Loads the bitmap `number` from the module whose resources the thread
  // works with; number 0 leaves the bitmap empty.
  explicit StyleBitmap(int number);
  ~StyleBitmap();
  StyleBitmap(StyleBitmap&& other) noexcept
      : bitmap_(std::exchange(other.bitmap_, nullptr)), number_(std::exchange(other.number_, 0)) {}
  StyleBitmap& operator=(StyleBitmap&& other) noexcept;

  HBITMAP Get() const { return bitmap_; }
  // The resource number it was loaded from (0 for none), so that a missing
  // resource can be told from a record that names none.
  int Number() const { return number_; }

 private:
  HBITMAP bitmap_ = nullptr;
  int number_ = 0;
};

}  // namespace zandrel
