// The callbacks of the JPEG format: one image per file, written as lossless
// JPEG when the target name ends in ".jpl" (any case), else as lossy JPEG of
// quality 75.
#include "NStrings.h"
#include "formats/ImageFormatCallbacks.h"
#include "formats/jpeg/JpegCodec.h"

namespace nraster {
namespace {

NResult OptionsFor(const NWChar* extension, JpegSaveOptions* pOptions) {
  NInt comparison = 1;
  if (extension != nullptr) {
    N_CHECK(NStrCompareW(extension, u".jpl", N_STRING_COMPARE_IGNORE_CASE, &comparison));
  }
  *pOptions = {comparison == 0 ? NTrue : NFalse, kJpegDefaultQuality};
  return N_OK;
}

NResult JpegFormatCanSaveImage(HNImage hImage, const NWChar* extension, NBool* pValue) {
  JpegSaveOptions options{};
  N_CHECK(OptionsFor(extension, &options));
  N_CHECK(CheckIsImage(hImage));
  if (pValue == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  N_CHECK(JpegCheckCanSave(hImage, options, pValue));
  return N_OK;
}

NResult JpegFormatSaveImage(HNImage hImage, const NWChar* extension, HNStream hStream) {
  JpegSaveOptions options{};
  N_CHECK(OptionsFor(extension, &options));
  N_CHECK(CheckIsImage(hImage));
  N_CHECK(JpegWriteImage(hImage, options, hStream));
  return N_OK;
}

}  // namespace

ImageFormatCallbacks JpegFormatCallbacks() {
  return {.readImage = codec::ReadImageCallback<JpegReadImage>,
          .canSaveImage = JpegFormatCanSaveImage,
          .saveImage = JpegFormatSaveImage};
}

}  // namespace nraster
