// Describing, deleting and naming objects, and the layer's own functions.
#include <algorithm>
#include <cstring>

#include "contexts/DeviceContext.h"
#include "exports/Guarded.h"
#include "objects/PixelsHeld.h"
#include "objects/StockObjects.h"
#include "platform/GdiDrawing.h"
#include "platform/GdiObjects.h"

namespace gdi = platform::gdi;
using platform::gdi::Bitmap;
using platform::gdi::Brush;
using platform::gdi::GdiObject;

namespace {

// Copies as much of the description as the size allows and returns the bytes copied. A null out
// asks for the full size instead; a negative size copies nothing, and one beyond the structure is
// cut to it.
template <typename Description>
int Copy(const Description& description, int size, LPVOID out) {
  constexpr int kSize = sizeof(Description);
  if (out == nullptr) return kSize;
  const int copied = std::clamp(size, 0, kSize);
  std::memcpy(out, &description, static_cast<std::size_t>(copied));
  return copied;
}

// A bitmap is described whole or not at all.
int DescribeBitmap(const Bitmap& bitmap, int size, LPVOID out) {
  constexpr int kBitmapSize = sizeof(BITMAP);
  constexpr int kSectionSize = sizeof(DIBSECTION);
  const bool section = bitmap.IsDibSection();
  if (out == nullptr) return section ? kSectionSize : kBitmapSize;
  // A DIB section whose buffer is too small for a DIBSECTION but holds a BITMAP falls through and
  // gets just the BITMAP; anything smaller is an error.
  if (section && size >= kSectionSize) return Copy(bitmap.DescribeSection(), size, out);
  if (size >= kBitmapSize) return Copy(bitmap.Describe(), size, out);
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

}  // namespace

int GetObjectW(HANDLE object, int size, LPVOID out) {
  const std::shared_ptr<GdiObject> found = gdi::FindObject(object);
  // A handle that finds nothing passes both casts as null and ends at the error below, as do
  // objects of other types.
  if (const auto* bitmap = dynamic_cast<const Bitmap*>(found.get())) {
    return DescribeBitmap(*bitmap, size, out);
  }
  if (const auto* brush = dynamic_cast<const Brush*>(found.get())) {
    return Copy(brush->Describe(), size, out);
  }
  // Contexts have no description.
  SetLastError(ERROR_INVALID_HANDLE);
  return 0;
}

BOOL DeleteObject(HGDIOBJ object) {
  // Held from the lookup to the removal, so that the object cannot be selected into a context
  // between the test of selections and its removal.
  std::lock_guard lock(gdi::SelectionMutex());
  const std::shared_ptr<GdiObject> found = gdi::FindObject(object);
  if (found == nullptr) return FALSE;
  if (dynamic_cast<const gdi::DeviceContext*>(found.get()) != nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Tested before selections, so deleting a stock object reports success even while a context
  // holds it.
  if (found->IsStock()) return TRUE;
  if (found->selections != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // This only ends the handle; the object lives until its last shared pointer goes. If that is
  // found, it is destroyed with the selection lock still held, since locals go in reverse order.
  gdi::RemoveObject(*found);
  return TRUE;
}

HGDIOBJ GetStockObject(int object) {
  return gdi::Guarded<HGDIOBJ>(nullptr, [&]() -> HGDIOBJ {
    // Each lookup gives null for a number that is not its own, which passes the number on to the
    // next kind. The error is set only when none knows it.
    if (const std::shared_ptr<Brush> brush = gdi::StockBrush(object)) return brush->Handle();
    if (const std::shared_ptr<gdi::Pen> pen = gdi::StockPen(object)) return pen->Handle();
    if (object == SYSTEM_FONT || object == DEFAULT_GUI_FONT) return gdi::StockFont()->Handle();
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  });
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return gdi::Guarded<HBRUSH>(
      nullptr, [&] { return gdi::Register<HBRUSH>(std::make_shared<Brush>(color)); });
}

namespace platform::gdi {

BOOL GetBitmapPixels(HBITMAP bitmap, BitmapPixels* pixels) {
  const std::shared_ptr<Bitmap> found = FindObjectOf<Bitmap>(bitmap);
  if (found == nullptr) return FALSE;
  // The address handed out does not keep the bitmap alive, and the pixel lock is not taken. The
  // caller has to see that the bitmap outlasts its use of the pixels.
  const Surface& surface = found->Pixels();
  *pixels = {surface.Width(), surface.Height(), static_cast<WORD>(surface.Format().BitsPerPixel()),
             surface.Row(0), surface.RowStep()};
  return TRUE;
}

BOOL ReadPixelValue(HBITMAP bitmap, POINT at, DWORD* value) {
  const std::shared_ptr<Bitmap> found = FindObjectOf<Bitmap>(bitmap);
  if (found == nullptr) return FALSE;
  const Surface& surface = found->Pixels();
  // Exactly 32 bits are required because four bytes are copied as they stand, without conversion.
  // The point must lie inside the bitmap, as the row address is computed from it unchecked.
  if (value == nullptr || surface.Format().BitsPerPixel() != 32 || at.x < 0 || at.y < 0 ||
      at.x >= surface.Width() || at.y >= surface.Height()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const PixelsHeld held(*found);
  // The point (3, 2) reads the four bytes that start 12 bytes into row 2.
  std::memcpy(value, surface.Row(at.y) + 4 * static_cast<std::size_t>(at.x), sizeof(*value));
  return TRUE;
}

}  // namespace platform::gdi
