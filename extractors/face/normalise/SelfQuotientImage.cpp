// The self-quotient image: every pixel divided by the mean of its window,
// which cancels lighting that varies slowly over the face, then equalised
// over the whole raster.
#include "common/BoxWindows.h"
#include "common/ByteRounding.h"
#include "face/normalise/PhotometricNormalisation.h"
#include "face/normalise/RasterStep.h"

namespace {

// The pixel over its blurred value; 1 where the blur is 0.
double Quotient(NByte pixel, NByte blurred) {
  return blurred == 0 ? 1.0 : static_cast<double>(pixel) / blurred;
}

}  // namespace

NResult NlePhnSqiGlobalHistEq(NUInt width, NUInt height, NByte* pSrc, NByte* pDst,
                              NInt blurRadius) {
  N_CHECK(nle::CheckRadius(blurRadius, u"blurRadius is out of range", u"blurRadius"));
  return nle::RunRasterStep(width, height, pSrc, pDst, [&](const NByte* source, NByte* target,
                                                           NULong count) {
    nfeatures::Scratch<NLong> columns;
    N_CHECK(nfeatures::AllocateScratch(2 * NULong{width}, columns));
    // The blur goes into the target first; the quotients are formed from it
    // twice rather than kept.
    double lowest = 666666.0, highest = -666666.0;
    nfeatures::ForEachWindow(width, height, source, static_cast<NULong>(blurRadius), columns.get(),
                       [&](NUInt x, NUInt y, const nfeatures::WindowSums& sums) {
                         const NULong i = NULong{y} * width + x;
                         target[i] = static_cast<NByte>(sums.sum / sums.count);
                         const double quotient = Quotient(source[i], target[i]);
                         if (quotient < lowest) lowest = quotient;
                         if (quotient > highest) highest = quotient;
                       });
    // Quotients spread over the levels 0..255; all of them equal give level
    // 0, where the spread is undefined.
    const double scale = highest > lowest ? 255.0 / (highest - lowest) : 0.0;
    NULong histogram[256] = {};
    for (NULong i = 0; i < count; ++i) {
      target[i] = nfeatures::RoundToByte((Quotient(source[i], target[i]) - lowest) * scale);
      ++histogram[target[i]];
    }
    NByte equalised[256];
    NULong cumulative = 0;
    for (int level = 0; level < 256; ++level) {
      cumulative += histogram[level];
      equalised[level] = nfeatures::RoundToByte(static_cast<double>(cumulative * 255) / count);
    }
    for (NULong i = 0; i < count; ++i) target[i] = equalised[target[i]];
    return N_OK;
  });
}
