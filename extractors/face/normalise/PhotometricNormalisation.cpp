// The photometric driver: the contrast stretch, then the enabled local
// normalisations, either each from the stretched face with their results
// averaged, or chained, each from the result of the one before.
#include "face/normalise/PhotometricNormalisation.h"

#include <algorithm>

#include "common/AppendedFailure.h"
#include "common/GrayRaster.h"
#include "common/ScratchBlock.h"

namespace {

using Step = NResult (*)(NUInt, NUInt, NByte*, NByte*, NInt);

// The checks of the driver's two images, in the order that decides which
// failure a caller sees.
NResult CheckImages(HNImage hSource, HNImage hDestination, nfeatures::GrayRaster* source,
                    nfeatures::GrayRaster* destination) {
  const NImage& sourceImage = nraster::ImageOf(hSource);
  const NImage& destinationImage = nraster::ImageOf(hDestination);
  if (sourceImage.width != destinationImage.width ||
      sourceImage.height != destinationImage.height) {
    return nbase::Fail(N_E_ARGUMENT,
                       u"Source and destination images must have the same width and height");
  }
  if (!nfeatures::GrayRasterOf(hSource, source) || source->stride != source->width) {
    return nbase::Fail(N_E_ARGUMENT, u"pImageSrc is invalid", u"pImageSrc");
  }
  if (!nfeatures::GrayRasterOf(hDestination, destination) || destination->stride != destination->width) {
    return nbase::Fail(N_E_ARGUMENT, u"pImageDst is invalid", u"pImageDst");
  }
  return N_OK;
}

// The normalisation of source into destination (which first receives the
// stretched face), with results a block of three rasters for the steps.
NResult Normalise(const NleExtractParams& params, const nfeatures::GrayRaster& source,
                  NByte* destination, NByte* results) {
  const NUInt width = source.width, height = source.height;
  const NULong count = source.PixelCount();
  N_CHECK(NlePhnStretchContrast(width, height, source.pixels, destination));

  const bool summing = params.SumPhotometricNormalizations != 0;
  NByte* current = destination;
  NByte* summed[3] = {};
  int summedCount = 0;
  // Runs one step into its own raster. Summing, it reads the stretched face
  // and its result joins the mean; chained, it reads the current image and
  // its result becomes the current image.
  const auto apply = [&](Step step, NInt radius, int slot) {
    NByte* output = results + slot * count;
    N_CHECK(step(width, height, summing ? destination : current, output, radius));
    if (summing) {
      summed[summedCount++] = output;
    } else {
      current = output;
    }
    return N_OK;
  };

  if (params.UsePhnSqiWithGlobalHistEq) {
    N_CHECK(apply(NlePhnSqiGlobalHistEq, params.PhnSqiBlurRadius, 0));
  }
  if (params.UsePhnSumOfLheAndLN) {
    if (summing) return nbase::Fail(N_E_NOT_IMPLEMENTED);
    // The fixed pair: the mean of the local equalisation and of the local
    // normalisation of that equalisation.
    NByte* equalised = results + count;
    NByte* normalised = results + 2 * count;
    N_CHECK(NlePhnLocalHistEq(width, height, current, equalised, params.PhnLocalHistEqRadius));
    N_CHECK(NlePhnLocalNormalization(width, height, equalised, normalised,
                                     params.PhnLocalNormalizationRadius));
    for (NULong i = 0; i < count; ++i) {
      destination[i] = static_cast<NByte>((equalised[i] + normalised[i]) >> 1);
    }
    return N_OK;
  }
  if (params.UsePhnLocalHistEq) N_CHECK(apply(NlePhnLocalHistEq, params.PhnLocalHistEqRadius, 1));
  if (params.UsePhnLocalNormalization) {
    N_CHECK(apply(NlePhnLocalNormalization, params.PhnLocalNormalizationRadius, 2));
  }

  if (!summing) {
    if (current != destination) std::copy_n(current, count, destination);
    return N_OK;
  }
  if (summedCount == 0) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  for (NULong i = 0; i < count; ++i) {
    int sum = 0;
    for (int k = 0; k < summedCount; ++k) sum += summed[k][i];
    destination[i] = static_cast<NByte>((sum + summedCount / 2) / summedCount);
  }
  return N_OK;
}

}  // namespace

NResult NleNormalizePhotometric(HNImage pImageSrc, const NleExtractParams* pParams,
                                HNImage pImageDst) {
  N_CHECK_NOT_NULL(pImageSrc);
  N_CHECK_NOT_NULL(pParams);
  N_CHECK_NOT_NULL(pImageDst);
  nfeatures::GrayRaster source{}, destination{};
  N_CHECK(CheckImages(pImageSrc, pImageDst, &source, &destination));
  if (source.PixelCount() == 0) return N_OK;

  nfeatures::Scratch<NByte> results;
  NResult result = nfeatures::AllocateScratch(3 * source.PixelCount(), results);
  if (NSucceeded(result)) result = Normalise(*pParams, source, destination.pixels, results.get());
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  return N_OK;
}
