// How a window's layered attributes turn into a compositor layer.
#include "layered/LayeredState.h"

namespace platform::user32 {

LayeredState::~LayeredState() {
  if (region != nullptr) DeleteObject(region);
  if (look != nullptr) DeleteObject(look);
}

// A look makes the attributes irrelevant. Pixel alpha wins over the key, but needs both ULW_ALPHA
// and AC_SRC_ALPHA; ULW_ALPHA alone leaves kOpaque, with only the constant alpha applied.
gdi::LayerBlend LayeredState::Blend() const {
  if (look != nullptr) {
    if ((lookFlags & ULW_ALPHA) != 0 && (lookFormat & AC_SRC_ALPHA) != 0)
      return gdi::LayerBlend::kPerPixelAlpha;
    if ((lookFlags & ULW_COLORKEY) != 0) return gdi::LayerBlend::kColorKey;
    return gdi::LayerBlend::kOpaque;
  }
  if ((attributes & LWA_COLORKEY) != 0) return gdi::LayerBlend::kColorKey;
  return gdi::LayerBlend::kOpaque;
}

// 255 leaves the window at full strength when alpha was not asked for.
BYTE LayeredState::ConstantAlpha() const {
  if (look != nullptr) return (lookFlags & ULW_ALPHA) != 0 ? lookAlpha : 255;
  return (attributes & LWA_ALPHA) != 0 ? alpha : 255;
}

// Meaningful only when Blend gives kColorKey.
COLORREF LayeredState::Key() const { return look != nullptr ? lookKey : key; }

}  // namespace platform::user32
