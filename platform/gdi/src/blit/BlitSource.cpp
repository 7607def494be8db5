/*
 * Resolves the source context of a copy through the same TargetOf lookup as a destination, then
 * chooses how its pixel values translate. Only a copy between monochrome and colour bitmaps uses
 * context colours.
 */
#include "blit/BlitSource.h"

namespace platform::gdi {

std::optional<BlitSource> SourceOf(HDC dc) {
  std::optional<DrawTarget> target = TargetOf(dc);
  if (!target) return std::nullopt;
  return BlitSource{std::move(target->context), std::move(target->bitmap), target->origin};
}

ValueMap MapBetween(const BlitSource& source, const DrawTarget& dest) {
  const Bitmap& from = *source.bitmap;
  const Bitmap& to = *dest.bitmap;
  const PixelFormat& fromFormat = from.Pixels().Format();
  const PixelFormat& toFormat = to.Pixels().Format();
  if (from.IsMonochrome() && !to.IsMonochrome()) {
    return ValueMap::FromMonochrome(toFormat, dest.state.textColor, dest.state.backgroundColor);
  }
  if (to.IsMonochrome() && !from.IsMonochrome()) {
    // The background colour is read from the live context, so the selection lock is held for it.
    std::lock_guard lock(SelectionMutex());
    return ValueMap::ToMonochrome(fromFormat, source.context->BackgroundColor());
  }
  return ValueMap::Between(fromFormat, toFormat);
}

}  // namespace platform::gdi
