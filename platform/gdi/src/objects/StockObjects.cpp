/*
 * Builds one monochrome bitmap and a small set of brushes together on the first request for
 * either, registers each as a stock object, and from then on hands out shared pointers to the same
 * objects.
 */
#include "objects/StockObjects.h"

#include <array>

namespace platform::gdi {
namespace {

constexpr std::array<COLORREF, 5> kBrushColors = {
    RGB(255, 255, 255),  // WHITE_BRUSH
    RGB(192, 192, 192),  // LTGRAY_BRUSH
    RGB(128, 128, 128),  // GRAY_BRUSH
    RGB(64, 64, 64),     // DKGRAY_BRUSH
    RGB(0, 0, 0),        // BLACK_BRUSH
};

struct StockObjects {
  // The stock bitmap's one row; drawing into it is allowed and changes it.
  BYTE pixel[2] = {};
  std::shared_ptr<Bitmap> bitmap;
  std::array<std::shared_ptr<Brush>, kBrushColors.size()> brushes;

  StockObjects() {
    const PixelFormat monochrome = DeviceFormat(1);
    bitmap = std::make_shared<Bitmap>(
        std::make_unique<Surface>(monochrome, Surface::Shape{1, 1, 2, RowOrder::kTopDown}, pixel),
        std::nullopt);
    RegisterStockObject(bitmap);
    for (std::size_t i = 0; i < brushes.size(); ++i) {
      brushes[i] = std::make_shared<Brush>(kBrushColors[i]);
      RegisterStockObject(brushes[i]);
    }
  }
};

const StockObjects& Stock() {
  // Concurrent first callers still get one set, since a local static is initialized once; the set
  // is never freed, so it stays usable during static destruction.
  static const StockObjects* const stock = new StockObjects;
  return *stock;
}

}  // namespace

std::shared_ptr<Bitmap> StockBitmap() { return Stock().bitmap; }

std::shared_ptr<Brush> StockBrush(int object) {
  // The object number is the index into the colours: 0 to 4 give a brush, -1 and 5 give null.
  if (object < 0 || static_cast<std::size_t>(object) >= kBrushColors.size()) return nullptr;
  return Stock().brushes[static_cast<std::size_t>(object)];
}

}  // namespace platform::gdi
