#include "blit/BlitSource.h"

namespace platform::gdi {

std::optional<BlitSource> SourceOf(HDC dc) {
  std::shared_ptr<DeviceContext> context = FindContext(dc);
  if (context == nullptr) return std::nullopt;
  std::lock_guard lock(SelectionMutex());
  if (context->SelectedBitmap() == nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return std::nullopt;
  }
  return BlitSource{context, context->SelectedBitmap()};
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
    std::lock_guard lock(SelectionMutex());
    return ValueMap::ToMonochrome(fromFormat, source.context->BackgroundColor());
  }
  return ValueMap::Between(fromFormat, toFormat);
}

}  // namespace platform::gdi
