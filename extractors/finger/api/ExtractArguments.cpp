/*
 * Gatekeeping for extraction: an image or an impression and position pair is tested against fixed
 * limits, and the first failed test decides the error. NfeBuildImageOf then narrows the image's
 * fields without testing them again, so NfeCheckExtractionImage must have succeeded on the same
 * handle first.
 */
#include "finger/api/ExtractArguments.h"

#include "rasterlib/ImageLayout.h"
#include "nbase/NCheck.h"
#include "NGrayscaleImage.h"
#include "finger/instance/NFExtractorObject.h"

namespace nfe {
namespace {

constexpr float kLowestResolution = 50.0f;
constexpr float kHighestResolution = 5000.0f;
constexpr NUInt kLargestSide = 65535;
constexpr NInt kLastPalmImpression = 15;

// Adding a half and truncating rounds to nearest for positive values: 499.6 becomes 500.1, then
// 500. The 16-bit cast loses nothing up to the limit of 5000.
NInt Rounded(float resolution) { return static_cast<uint16_t>(static_cast<NInt>(resolution + 0.5f)); }

bool IsFingerPosition(NInt position) { return position >= 0 && position <= 10; }
bool IsPalmPosition(NInt position) { return position >= 20 && position <= 36; }

}  // namespace

NResult NfeCheckExtractionImage(HNImage hImage) {
  NByte minimum = 0;
  NByte maximum = 0;
  N_CHECK(NGrayscaleImageGetMinValue(hImage, &minimum));
  N_CHECK(NGrayscaleImageGetMaxValue(hImage, &maximum));
  if (minimum != 0 || maximum != 255)
    return nbase::Fail(N_E_ARGUMENT, u"The specified hImage has non-default min or max value");
  const NImage& image = nraster::ImageOf(hImage);
  if (image.width > kLargestSide || image.height > kLargestSide)
    return nbase::Fail(N_E_ARGUMENT, u"The specified hImage width or height is greater than N_USHORT_MAX");
  // Written so that a NaN resolution fails too.
  if (!(image.horzResolution >= kLowestResolution && image.vertResolution >= kLowestResolution)) {
    return nbase::Fail(N_E_ARGUMENT,
                       u"The specified hImage horz or vert resolution is less than minimal acceptable value");
  }
  // NaN has already been turned away above, so plain comparisons are enough here.
  if (image.horzResolution > kHighestResolution || image.vertResolution > kHighestResolution) {
    return nbase::Fail(N_E_ARGUMENT,
                       u"The specified hImage horz or vert resolution is greater than maximal acceptable value");
  }
  return N_OK;
}

// The pixels are not copied: the result points into the image's first plane, so hImage must
// outlive it.
BuildImage NfeBuildImageOf(HNImage hImage) {
  const NImage& image = nraster::ImageOf(hImage);
  return {static_cast<NInt>(image.width),        static_cast<NInt>(image.height),
          image.stride,                          Rounded(image.horzResolution),
          Rounded(image.vertResolution),         static_cast<NByte*>(image.planes[0])};
}

NResult NfeCheckImpression(bool isPalm, NInt position, NInt impressionType) {
  const bool palmImpression = impressionType >= kNfeFirstPalmImpressionType && impressionType <= kLastPalmImpression;
  const bool fingerImpression = impressionType >= 0 && impressionType < kNfeFirstPalmImpressionType;
  // A type in neither range, such as 16 or -1, fails for both kinds of extractor with this same
  // message.
  if (isPalm ? !palmImpression : !fingerImpression) {
    return nbase::Fail(N_E_ARGUMENT,
                       u"The specified impressionType is non-palm and the specified hExtractor is palm or vice versa");
  }
  // From here palmImpression equals isPalm. A palm extractor with type 12 and position 10 gets
  // past the first test and fails here.
  if (palmImpression ? !IsPalmPosition(position) : !IsFingerPosition(position))
    return nbase::Fail(N_E_ARGUMENT, u"position is invalid", u"position");
  return N_OK;
}

}  // namespace nfe
