// NeeExtract: one eye image to an iris record, through segmentation,
// normalisation and encoding.
#include <cstdint>
#include <cstring>
#include <memory>

#include "NERecord.h"
#include "NGrayscaleImage.h"
#include "nbase/NObjectHelpers.h"
#include "common/AppendedFailure.h"
#include "common/GrayImageArgument.h"
#include "common/ScratchBlock.h"
#include "iris/coding/IrisCode.h"
#include "iris/extract/Stages.h"

namespace nee {

namespace {

// The product type the record names as its maker.
constexpr uint16_t kCbeffProductType = 0x0501;

// Runs the checks in the order that NeeExtract relies on: raster is filled only once the image is
// known to be gray with the range 0 to 255.
NResult CheckEyeImage(HNImage hImage, nfeatures::GrayRaster* raster) {
  N_CHECK(nfeatures::CheckGrayImage(hImage));
  NByte minimum = 0;
  NByte maximum = 0;
  N_CHECK(NGrayscaleImageGetMinValue(hImage, &minimum));
  N_CHECK(NGrayscaleImageGetMaxValue(hImage, &maximum));
  if (minimum != 0 || maximum != 255) {
    return nbase::Fail(N_E_ARGUMENT, u"The specified hImage has non-default min or max value");
  }
  N_CHECK(nfeatures::RequireGrayRaster(hImage, u"hImage is invalid", u"hImage", raster));
  // NERecordCreate takes 16-bit sizes, and Extract casts to them without a further check. A width
  // of 65536 would become 0 there.
  if (raster->width > UINT16_MAX || raster->height > UINT16_MAX) {
    return nbase::Fail(N_E_ARGUMENT,
                       u"The specified hImage width or height is greater than N_USHORT_MAX");
  }
  return N_OK;
}

// Lets unique_ptr hold the record handle, so that each early return in Extract gives the object
// back through NObjectFree.
struct FreeObject {
  void operator()(HNObject object) const { NObjectFree(object); }
};
using OwnedRecord = std::unique_ptr<NObject, FreeObject>;

// Share of usable strip samples, 0..255, rounded.
NByte Quality(const NByte* stripMask, NULong cells) {
  // A mask byte of 0 means usable. Adding half the divisor rounds to nearest: 50 usable of 100
  // cells gives (12750 + 50) / 100 = 128. The strip must have at least one cell, or this divides
  // by zero.
  NULong usable = 0;
  for (NULong k = 0; k < cells; ++k) usable += stripMask[k] == 0 ? 1 : 0;
  return static_cast<NByte>((usable * 255 + cells / 2) / cells);
}

// The record is built up in place: segmentation fills in the boundaries, normalisation reads them
// to unroll the ring into a strip, and encoding writes the code from that strip. The stages
// therefore cannot be reordered. The caller receives the record only after the last step succeeds.
NResult Extract(const NEExtractor& extractor, const nfeatures::GrayRaster& image, NInt position,
                NeeExtractionDetails* pDetails, NInt* pExtractionStatus, HNObject* pHRecord) {
  const NULong pixels = image.PixelCount();
  // A gap-free copy for the later stages, and the exclusion image: every
  // input pixel is usable.
  nfeatures::Scratch<NByte> workPixels;
  nfeatures::Scratch<NByte> exclusionPixels;
  N_CHECK(nfeatures::AllocateScratch(pixels, workPixels));
  // Nothing writes to these pixels here, so they depend on the zero fill that the last argument
  // requests. The working copy needs none, since the loop below overwrites every byte.
  N_CHECK(nfeatures::AllocateScratch(pixels, exclusionPixels, true));
  const auto width = static_cast<NInt>(image.width);
  const auto height = static_cast<NInt>(image.height);
  for (NInt y = 0; y < height; ++y) {
    std::memcpy(workPixels.get() + static_cast<std::size_t>(y) * width,
                image.Row(static_cast<NUInt>(y)), image.width);
  }
  const NeeImage work{width, height, workPixels.get()};
  const NeeImage exclusion{width, height, exclusionPixels.get()};

  HNObject hRecord = nullptr;
  N_CHECK(NERecordCreate(static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                         &hRecord));
  // From here on the record is freed on any return that does not reach release().
  OwnedRecord owned(hRecord);
  N_CHECK(NERecordSetPosition(hRecord, position));
  N_CHECK(NERecordSetCbeffProductType(hRecord, kCbeffProductType));
  NERecord* record = reinterpret_cast<NERecord*>(hRecord);

  NeeSegmentationDetails segmentation;
  N_CHECK(NeeSegmentStage(extractor, image, work, record, &segmentation));
  // A missing boundary is a result, not an error: the call succeeds with a null record, and the
  // status tells the caller why.
  if (!segmentation.InnerBoundaryAvailable || !segmentation.OuterBoundaryAvailable) {
    *pExtractionStatus = NEE_EXTRACTION_STATUS_NO_IRIS;
    return N_OK;
  }
  if (pDetails != nullptr) {
    pDetails->BoundaryAvailable = 1;
    std::memcpy(pDetails->BoundaryPoints, segmentation.OuterBoundary,
                sizeof(pDetails->BoundaryPoints));
  }
  const NInt stripWidth = extractor.Extract.Width;
  const NInt stripHeight = extractor.Extract.Height;
  const NULong cells = NULong{static_cast<NUInt>(stripWidth)} * static_cast<NUInt>(stripHeight);
  nfeatures::Scratch<NByte> strip;
  nfeatures::Scratch<NByte> stripMask;
  N_CHECK(nfeatures::AllocateScratch(cells, strip));
  N_CHECK(nfeatures::AllocateScratch(cells, stripMask));
  // Must follow segmentation, whose boundaries it takes from the record, and precede encoding and
  // Quality, which read the strip mask it fills.
  N_CHECK(NeeNormalizeStage(extractor, work, exclusion, *record, strip.get(), stripMask.get()));
  N_CHECK(NeeEncodeStage(strip.get(), stripMask.get(), stripWidth, stripHeight, record));
  N_CHECK(NERecordSetQuality(hRecord, Quality(stripMask.get(), cells)));
  *pHRecord = owned.release();
  return N_OK;
}

}  // namespace

}  // namespace nee

// Outputs are written only after every argument check has passed, so a rejected call leaves them
// as they were. The status is preset to extracted and changed only when no iris is found, so it
// means something only when the returned result is a success.
NResult NeeExtract(HNEExtractor hExtractor, HNImage hImage, NInt position,
                   NeeExtractionDetails* pDetails, NInt* pExtractionStatus, HNObject* pHRecord) {
  NErrorReset();
  N_CHECK_HANDLE(hExtractor, NEExtractorTypeOf());
  nfeatures::GrayRaster raster{};
  N_CHECK(nee::CheckEyeImage(hImage, &raster));
  N_CHECK_NOT_NULL(pExtractionStatus);
  N_CHECK_NOT_NULL(pHRecord);
  *pExtractionStatus = NEE_EXTRACTION_STATUS_EXTRACTED;
  *pHRecord = nullptr;
  if (pDetails != nullptr) pDetails->BoundaryAvailable = 0;
  const NResult result = nee::Extract(NeeExtractorOf(hExtractor), raster, position, pDetails,
                                 pExtractionStatus, pHRecord);
  return NFailed(result) ? nfeatures::PassUpFrom(__func__, result) : N_OK;
}
