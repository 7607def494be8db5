// Writing JPEG: lossy through libjpeg-turbo, lossless through the lossless
// encoder. Both write from a copy in the layout they take when the caller's
// image has another.
#include <algorithm>

#include "NMemory.h"
#include "nbase/NObjectHelpers.h"
#include "formats/FormatTexts.h"
#include "formats/ImageInLayout.h"
#include "formats/jpeg/JpegCodec.h"
#include "formats/jpeg/JpegGlue.h"
#include "formats/jpeg/LosslessJpegEncoder.h"

namespace nraster {

namespace {

// libjpeg's limit on either side of a lossy image.
constexpr NUInt kMaxLossyDimension = 65500;

NResult WriteLossy(HNImage hImage, NInt quality, HNStream hStream) {
  const NImage& source = ImageOf(hImage);
  const bool gray = FieldsOf(source).colorSpace == kColorSpaceGray;
  // Owns the converted image if one is made, so it has to live until the encoder has finished with
  // image.
  ScopedObject copy;
  const NImage* image = nullptr;
  N_CHECK(ImageInLayout(hImage, gray ? NPF_GRAY8 : NPF_RGB24, 0, copy, &image));
  // The resolutions come from the source, not from the image in the converted layout.
  N_CHECK(jpeg_turbo::EncodeJpeg({image, source.horzResolution, source.vertResolution, quality},
                                 hStream));
  return N_OK;
}

// The rounded horizontal resolution, or none when it is unknown (0, below
// one half, or not a number).
NInt LosslessResolutionOf(float pixelsPerInch) {
  // This is 2^31 - 128. The cast to NInt is undefined from 2^31 on, so huge and infinite values
  // are cut to it.
  constexpr float kLargestFloatBelow2To31 = 2147483520.0f;
  // Written as a negated comparison so that NaN, which compares false, also counts as unknown.
  // Further down, 499.6 becomes 500.1 and is cut to 500.
  if (!(pixelsPerInch >= 0.5f)) return kLosslessJpegNoResolution;
  return static_cast<NInt>(std::min(pixelsPerInch + 0.5f, kLargestFloatBelow2To31));
}

NResult WriteLossless(HNImage hImage, HNStream hStream) {
  const NImage& source = ImageOf(hImage);
  const bool gray = FieldsOf(source).colorSpace == kColorSpaceGray;
  ScopedObject copy;
  const NImage* image = nullptr;
  // The encoder steps from row to row by exactly the image width, so the planes it gets must have
  // no gaps between rows.
  N_CHECK(ImageInLayout(hImage, gray ? NPF_GRAY8 : NPF_PLANAR_RGB24, source.width, copy, &image));

  LosslessJpegImage description;
  description.width = static_cast<NInt>(source.width);
  description.height = static_cast<NInt>(source.height);
  description.componentCount = gray ? 1 : 3;
  // 8 for gray, 24 for RGB.
  description.pixelDepth = 8 * description.componentCount;
  // The description has room for one resolution, which the encoder writes for both directions; the
  // vertical one is not used.
  description.resolution = LosslessResolutionOf(source.horzResolution);
  for (NInt i = 0; i < description.componentCount; ++i) {
    LosslessJpegComponent& component = description.components[i];
    component.sampleWidth = description.width;
    component.sampleHeight = description.height;
    // Predicts from left + above - above-left.
    component.predictor = 4;
    component.samples = static_cast<const NByte*>(image->planes[i]);
  }
  NByte* encoded = nullptr;
  NSizeType length = 0;
  if (LosslessJpegEncodeToMemory(&encoded, &length, description) != CoderStatus::kOk) {
    return nbase::Fail(N_E_FAILED, texts::kFailedToEncode);
  }
  // The result is kept until the block is freed, since N_CHECK returns at once on failure and
  // would leak it.
  const NResult result = NStreamWrite(hStream, encoded, length);
  NFree(encoded);
  N_CHECK(result);
  return N_OK;
}

}  // namespace

NResult JpegCheckCanSave(HNImage hImage, const JpegSaveOptions& options, NBool* pCanSave) {
  if (hImage == nullptr || pCanSave == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  // The limit depends on the encoder: 65535 for lossless, the size of a 16-bit field, and 65500
  // for libjpeg.
  N_CHECK(CheckImageFitsWriter(
      hImage, options.lossless ? NUInt{kLosslessJpegMaxDimension} : kMaxLossyDimension));
  // Applies to lossless saves too, although WriteLossless takes no quality. An unsuitable option
  // is reported as an error, with pCanSave left unset.
  if (options.quality < 1 || options.quality > 100) return nbase::Fail(N_E_ARGUMENT);
  *pCanSave = NTrue;
  return N_OK;
}

NResult JpegWriteImage(HNImage hImage, const JpegSaveOptions& options, HNStream hStream) {
  if (hStream == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  // Read only after the handle check above. Letting nothing but gray and RGB through is what
  // allows both writers to treat every image that is not gray as RGB.
  const NUInt colorSpace = FieldsOf(ImageOf(hImage)).colorSpace;
  if (colorSpace != kColorSpaceGray && colorSpace != kColorSpaceRgb) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  N_CHECK(options.lossless ? WriteLossless(hImage, hStream)
                           : WriteLossy(hImage, options.quality, hStream));
  return N_OK;
}

const ImageWriter<JpegSaveOptions> kJpegWriter = {JpegCheckCanSave, JpegWriteImage};

}  // namespace nraster
