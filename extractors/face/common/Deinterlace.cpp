/*
 * Overwrites the odd lines in place; the means read only even lines, which are never written, so
 * the order of the passes does not matter.
 */
#include "Deinterlace.h"

#include "GrayRaster.h"

NResult NleDeinterlace(HNImage image, NBool columns) {
  N_CHECK_NOT_NULL(image);
  nle::GrayRaster raster{};
  N_CHECK(nle::RequireGrayRaster(image, u"image is invalid", u"image", &raster));
  const auto mean = [](NByte before, NByte after) {
    // The sum is taken as int and cannot overflow a byte; 10 and 13 give 12.
    return static_cast<NByte>((before + after + 1) >> 1);
  };
  if (columns) {
    for (NUInt y = 0; y < raster.height; ++y) {
      NByte* row = raster.Row(y);
      for (NULong x = 1; x + 1 < raster.width; x += 2) row[x] = mean(row[x - 1], row[x + 1]);
    }
    return N_OK;
  }
  // With 4 rows only row 1 changes, as row 3 has none below it.
  for (NULong y = 1; y + 1 < raster.height; y += 2) {
    const NByte* above = raster.Row(static_cast<NUInt>(y - 1));
    const NByte* below = raster.Row(static_cast<NUInt>(y + 1));
    NByte* row = raster.Row(static_cast<NUInt>(y));
    for (NUInt x = 0; x < raster.width; ++x) row[x] = mean(above[x], below[x]);
  }
  return N_OK;
}
