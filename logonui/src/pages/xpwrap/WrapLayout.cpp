/*
 * Derives three rectangles from the field's edges and the dialog's height, without touching a
 * window.
 */
#include "pages/xpwrap/WrapLayout.h"

#include <algorithm>

namespace zandrel {

WrapLayout LayOutWrap(const RECT& field, int dialogHeight) {
  const int side = field.bottom - field.top;
  const int listTop = field.bottom + 1;
  // With field.bottom 40 and dialogHeight 40, top and bottom are both 41, not 41 and 39.
  const int listBottom = std::max(listTop, dialogHeight - 1);
  const int areaBottom = std::max<int>(field.bottom, dialogHeight);
  return {
      {field.right + 1, field.top, field.right + 1 + side, field.bottom},
      {field.left, listTop, field.right, listBottom},
      {field.left - 1, field.bottom, field.right + 1, areaBottom},
  };
}

}  // namespace zandrel
