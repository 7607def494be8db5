#include <algorithm>
#include <cstdint>
#include <vector>

#include "controller/ServicePictures.h"
#include "platform/WinGdi.h"
#include "platform/WinUser.h"

namespace zandrel {

SharedBitmap BitmapFromBmpBytes(std::span<const std::uint8_t> bytes) {
  const BmpParts parts = SplitBmpBytes(bytes);
  // Byte 14 of a file is no place for the header's 32-bit fields: the
  // bitmap information is handed over from aligned storage.
  std::vector<std::uint32_t> info((parts.info.size() + 3) / 4);
  std::copy(parts.info.begin(), parts.info.end(), reinterpret_cast<std::uint8_t*>(info.data()));
  const auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(info.data());

  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, &bitmapInfo->bmiHeader, CBM_INIT, parts.bits.data(),
                                  bitmapInfo, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return SharedBitmap(bitmap);
}

}  // namespace zandrel
