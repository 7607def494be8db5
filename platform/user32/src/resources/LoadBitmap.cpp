// Bitmap resources: a packed DIB (header, colour table, rows) read field by
// field and checked against its size before GDI sees a byte of it.
#include <cstdint>
#include <optional>

#include "bytes/ByteCursor.h"
#include "core/WindowManager.h"
#include "platform/WinError.h"

namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;

// How many bytes the colour table and the rows of the DIB take after its
// header; nullopt for a header this reader does not take.
struct DibLayout {
  std::uint64_t colorTableBytes;
  std::uint64_t rowBytes;
};

std::optional<DibLayout> LayoutOf(const BITMAPINFOHEADER& header) {
  const std::uint64_t bits = header.biBitCount;
  if (header.biSize != kInfoHeaderSize || header.biWidth <= 0 || header.biHeight == 0 ||
      header.biPlanes != 1 || header.biCompression != BI_RGB) {
    return std::nullopt;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
  const std::uint64_t colors =
      bits <= 8 ? (header.biClrUsed != 0 ? header.biClrUsed : (std::uint64_t{1} << bits)) : 0;
  if (colors > (std::uint64_t{1} << bits) && bits <= 8) return std::nullopt;
  const std::uint64_t height =
      header.biHeight < 0 ? -static_cast<std::int64_t>(header.biHeight) : header.biHeight;
  const std::uint64_t stride = (static_cast<std::uint64_t>(header.biWidth) * bits + 31) / 32 * 4;
  return DibLayout{colors * 4, stride * height};
}

}  // namespace

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  const HRSRC resource = FindResourceW(instance, name, RT_BITMAP);
  if (resource == nullptr) return nullptr;
  const void* bytes = LockResource(LoadResource(instance, resource));
  const DWORD size = SizeofResource(instance, resource);
  nbase::ByteReader reader(bytes, size);
  BITMAPINFOHEADER header{};
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  const bool read = reader.ReadU32(header.biSize) && reader.ReadU32(width) &&
                    reader.ReadU32(height) && reader.ReadU16(header.biPlanes) &&
                    reader.ReadU16(header.biBitCount) && reader.ReadU32(header.biCompression) &&
                    reader.ReadU32(header.biSizeImage) &&
                    reader.ReadU32(reinterpret_cast<std::uint32_t&>(header.biXPelsPerMeter)) &&
                    reader.ReadU32(reinterpret_cast<std::uint32_t&>(header.biYPelsPerMeter)) &&
                    reader.ReadU32(header.biClrUsed) && reader.ReadU32(header.biClrImportant);
  header.biWidth = static_cast<LONG>(width);
  header.biHeight = static_cast<LONG>(height);
  const std::optional<DibLayout> layout = read ? LayoutOf(header) : std::nullopt;
  if (!layout || layout->colorTableBytes + layout->rowBytes > reader.Remaining()) {
    return platform::user32::Fail<HBITMAP>(ERROR_INVALID_PARAMETER, nullptr);
  }
  // The header and colour table are the resource's own bytes, now known to
  // hold all that the header promises.
  const auto* info = static_cast<const BITMAPINFO*>(bytes);
  const auto* rows =
      static_cast<const std::uint8_t*>(bytes) + kInfoHeaderSize + layout->colorTableBytes;
  const HDC screen = GetDC(nullptr);
  const HBITMAP bitmap = CreateDIBitmap(screen, &header, CBM_INIT, rows, info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}
