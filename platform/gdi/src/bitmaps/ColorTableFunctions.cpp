// The colour table of the DIB section selected into a context.
#include <algorithm>

#include "contexts/DeviceContext.h"
#include "exports/Guarded.h"
#include "objects/PixelsHeld.h"
#include "platform/FaultSeams.h"

namespace gdi = platform::gdi;
using platform::gdi::Bitmap;

namespace {

// The selected DIB section with a colour table; NULL with the last error set
// otherwise.
std::shared_ptr<Bitmap> SectionWithColors(HDC dc, const void* colors) {
  const std::shared_ptr<gdi::DeviceContext> context = gdi::FindContext(dc);
  if (context == nullptr) return nullptr;
  std::shared_ptr<Bitmap> bitmap;
  {
    // Held only while the pointer is copied; the copy then keeps the bitmap alive even if another
    // thread selects a different one.
    std::lock_guard lock(gdi::SelectionMutex());
    bitmap = context->SelectedBitmap();
  }
  // A screen context has no bitmap, and a section that is not indexed has no table to work on;
  // both are refused like a null colors.
  if (colors == nullptr || bitmap == nullptr || !bitmap->IsDibSection() ||
      !bitmap->Pixels().Format().IsIndexed()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return bitmap;
}

// Entries start to start + count - 1 as far as the table reaches.
UINT EntriesReached(const std::vector<gdi::Rgb>& table, UINT start, UINT count) {
  // Testing start first keeps the subtraction from wrapping: in a table of 16, start 14 with count
  // 5 reaches 2 entries, and start 16 reaches 0.
  return start < table.size() ? std::min<UINT>(count, static_cast<UINT>(table.size()) - start) : 0;
}

}  // namespace

// Returns the number of entries copied and leaves the rest of colors untouched. A start beyond the
// table also gives 0, but without setting an error.
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors) {
  const std::shared_ptr<Bitmap> bitmap = SectionWithColors(dc, colors);
  if (bitmap == nullptr) return 0;
  const gdi::PixelsHeld held(*bitmap);
  const std::vector<gdi::Rgb>& table = bitmap->Pixels().Format().Colors();
  UINT reached = EntriesReached(table, start, count);
  if (reached != 0 && platform::FaultSeamHit(platform::FaultSeam::kGdiShortCopy)) --reached;
  for (UINT i = 0; i < reached; ++i) colors[i] = gdi::QuadOf(table[start + i]);
  return reached;
}

UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors) {
  const std::shared_ptr<Bitmap> bitmap = SectionWithColors(dc, colors);
  if (bitmap == nullptr) return 0;
  const gdi::PixelsHeld held(*bitmap);
  // A reference to the bitmap's own table, so the writes below recolour its pixels without
  // changing the stored indices.
  std::vector<gdi::Rgb>& table = bitmap->Pixels().Format().Colors();
  const UINT reached = EntriesReached(table, start, count);
  for (UINT i = 0; i < reached; ++i) table[start + i] = gdi::RgbOf(colors[i]);
  return reached;
}
