// The save profiles: the coding each one gives, the images each one takes
// and the messages of its refusals.
#include <algorithm>

#include "rasterlib/ImageLayout.h"
#include "formats/jpeg2000/Jpeg2KCodec.h"

namespace nraster {

namespace {

// These numbers are cast straight to OPJ_PROG_ORDER by the writer, so they must stay equal to
// OPJ_RLCP and OPJ_RPCL.
constexpr NInt kRlcp = 1;
constexpr NInt kRpcl = 2;

// 8 divided by 0.55, 0.35, 0.25, 0.15, 0.1, 0.06, 0.04, 0.025 and 0.015
// bits per pixel, as 32-bit floats.
constexpr Jpeg2KSaveParams kFingerprint1000ppi = {
    1,
    6,
    kRpcl,
    9,
    {14.545454f, 22.857143f, 32.0f, 53.333332f, 80.0f, 133.33334f, 200.0f, 320.0f, 533.33337f}};
// 8 divided by 0.8, then the fingerprint rates.
constexpr Jpeg2KSaveParams kFaceLossy = {1,
                                         0,
                                         kRlcp,
                                         10,
                                         {10.0f, 14.545454f, 22.857143f, 32.0f, 53.333332f, 80.0f,
                                          133.33334f, 200.0f, 320.0f, 533.33337f}};
// Lossless takes both settings: 0 for irreversible selects the reversible wavelet, and the rate 0
// leaves the single layer without a size limit. The resolution count of 0 is a placeholder that
// the lookup replaces from the image's size.
constexpr Jpeg2KSaveParams kFaceLossless = {0, 0, kRlcp, 1, {0.0f}};

constexpr NPixelFormat kFingerprintPixelFormat = NPF_GRAY8;

constexpr const NWChar* kFingerprintRefusal =
    u"Profile Fingerprint1000ppi can be applied only to grayscale images with 8 bit depth";
constexpr const NWChar* kFaceLossyRefusal =
    u"Profile FaceLossy can be applied only to images with 8-16 bit depth";
constexpr const NWChar* kFaceLosslessRefusal =
    u"Profile FaceLossless can be applied only to images with 8-16 bit depth";

// The test looks at the image as the caller holds it, before the writer converts anything. A 1-bit
// image is therefore refused, although the writer could widen it to 8 bits under the default
// profile.
bool HasEightToSixteenBits(const NImage& image) {
  const NUInt bits = FieldsOf(image).BitsPerSample();
  return bits >= 8 && bits <= 16;
}

// How often the larger side must be halved until it is 64 or less.
NInt FaceResolutionCount(const NImage& image) {
  // A 640 x 480 image goes 640, 320, 160, 80, 40 and gives 4. A side of 64 or less gives 0, which
  // the writer later raises to 1.
  NInt count = 0;
  for (NUInt side = std::max(image.width, image.height); side > 64; side /= 2) ++count;
  return count;
}

}  // namespace

// The handle is checked before ImageOf treats it as an image, and *pParams is written only once
// the profile has accepted the image, so a refusal leaves it as it was.
NResult Jpeg2KGetProfileParams(HNImage hImage, Jpeg2KSaveParams* pParams, NInt profile) {
  if (hImage == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, u"hImage is NULL", u"hImage");
  if (!NTypeIsInstanceOfTypeInternal(NImageTypeOf(), hImage)) {
    return nbase::Fail(N_E_ARGUMENT, u"hImage type is not the one that is expected", u"hImage");
  }
  if (pParams == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  const NImage& image = ImageOf(hImage);
  switch (profile) {
    case kJpeg2KProfileFingerprint1000ppi:
      if (image.pixelFormat != kFingerprintPixelFormat) {
        return nbase::Fail(N_E_FORMAT, kFingerprintRefusal);
      }
      *pParams = kFingerprint1000ppi;
      return N_OK;
    case kJpeg2KProfileFaceLossy:
      if (!HasEightToSixteenBits(image)) return nbase::Fail(N_E_FORMAT, kFaceLossyRefusal);
      *pParams = kFaceLossy;
      pParams->resolutionCount = FaceResolutionCount(image);
      return N_OK;
    case kJpeg2KProfileFaceLossless:
      if (!HasEightToSixteenBits(image)) return nbase::Fail(N_E_FORMAT, kFaceLosslessRefusal);
      *pParams = kFaceLossless;
      pParams->resolutionCount = FaceResolutionCount(image);
      return N_OK;
    // Any number without a case of its own gets the default parameters, whatever the pixel format.
    default: *pParams = kJpeg2KDefaultSaveParams; return N_OK;
  }
}

}  // namespace nraster
