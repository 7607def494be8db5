// The pixels per metre that BMP and PNG headers store, and the pixels per
// inch that images carry.
#pragma once

#include "NDefs.h"

namespace nraster {

// Centimetres per inch. Both readers and the PNG writer have always used the
// float nearest 2.54 (2.5399999618530273), the BMP writer 2.54 itself. The
// two round some resolutions (from 0.0127 pixels per inch up) to different
// pixels per metre, so each writer names the one its files were written with.
inline constexpr double kCentimetresPerInch = 2.54;
inline constexpr double kCentimetresPerInchSingle = 2.54f;

// Pixels per inch from pixels per metre, to hundredths of an inch: 3780
// gives 96.01. The hundredths are divided by 100 in Real: float for BMP,
// double for PNG; the two results part above 6605209 pixels per metre.
template <typename Real>
float ResolutionFromPixelsPerMetre(NULong pixelsPerMetre) {
  const auto hundredths =
      static_cast<NULong>(static_cast<double>(pixelsPerMetre) * kCentimetresPerInchSingle + 0.5);
  return static_cast<float>(static_cast<Real>(hundredths) / Real{100});
}

// Pixels per metre from pixels per inch, rounded half up; 0 when that does
// not fit in 31 bits (or the resolution is not a number).
inline NUInt PixelsPerMetreFromResolution(float pixelsPerInch, double centimetresPerInch) {
  const double pixelsPerMetre = pixelsPerInch * 100.0 / centimetresPerInch + 0.5;
  return pixelsPerMetre >= 0 && pixelsPerMetre < 2147483648.0 ? static_cast<NUInt>(pixelsPerMetre)
                                                              : 0;
}

}  // namespace nraster
