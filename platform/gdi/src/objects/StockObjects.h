// The stock objects, registered on first use and never deleted.
#pragma once

#include <memory>

#include "objects/Bitmap.h"
#include "objects/Brush.h"

namespace platform::gdi {

// The 1 x 1 monochrome bitmap that new memory contexts hold.
std::shared_ptr<Bitmap> StockBitmap();
// The brush GetStockObject names; NULL for any other number.
std::shared_ptr<Brush> StockBrush(int object);

}  // namespace platform::gdi
