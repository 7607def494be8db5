// Writing IHead files: the save check, and the image's 8-bit gray rows
// behind the header, uncompressed.
#include <array>
#include <memory>

#include "rasterlib/ImageLayout.h"
#include "formats/ihead/IHeadCodec.h"
#include "formats/ihead/IHeadHeader.h"
#include "image/GrayscaleConversion.h"
#include "image/ScopedBlock.h"

namespace nraster {
namespace {

// Lets unique_ptr free the conversion on every return, including a failed write in the middle of
// the image.
struct ConversionDeleter {
  void operator()(NPixelConversion* conversion) const { NPixelConversionFree(conversion); }
};

// The horizontal resolution rounded half up; 0 when it is beyond what the
// density field holds.
NUInt DensityOf(float resolution) {
  // Written as a negated range test so that NaN, which fails both comparisons, also gives 0.
  if (!(resolution >= 0 && resolution <= ihead::kIHeadMaxNumber)) return 0;
  // 72.5 becomes 73. The sum is made in double because a float above 8388608 has no room for the
  // half.
  return static_cast<NUInt>(double{resolution} + 0.5);
}

}  // namespace

// Refusals come back as error codes, and *pCanSave is set only on success.
NResult IHeadCheckCanSave(HNImage hImage, const IHeadSaveOptions& options, NBool* pCanSave) {
  if (hImage == nullptr || pCanSave == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  // The bound is the largest value a header number field takes, so width and height cannot make
  // IHeadFormatHeader fail later.
  N_CHECK(CheckImageFitsWriter(hImage, ihead::kIHeadMaxNumber));
  const NImage& image = ImageOf(hImage);
  // The header has a single density field for both directions.
  if (image.horzResolution != image.vertResolution) return nbase::Fail(N_E_NOT_SUPPORTED);
  if (options.compression != 0) return nbase::Fail(N_E_ARGUMENT);
  *pCanSave = NTrue;
  return N_OK;
}

NResult IHeadValidateForSave(HNImage hImage, const IHeadSaveOptions& options) {
  if (hImage == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  NBool canSave = NFalse;
  N_CHECK(IHeadCheckCanSave(hImage, options, &canSave));
  if (!canSave) return nbase::Fail(N_E_ARGUMENT);
  return N_OK;
}

// Relies on the save check having passed: the handle and the options are not tested here.
NResult IHeadWriteImage(HNImage hImage, const IHeadSaveOptions& /*options*/, HNStream hStream) {
  const NImage& image = ImageOf(hImage);
  std::array<NByte, ihead::kIHeadPrefixSize> header;
  // The header, the row buffer and the conversion are all prepared before the first write, so a
  // failure in any of them leaves the stream untouched.
  N_CHECK(ihead::IHeadFormatHeader(image.width, image.height, DensityOf(image.horzResolution),
                                   header));
  ScopedBlock row;
  // One byte per pixel; with the written align of 8 bits, rows need no padding.
  N_CHECK(row.Allocate(image.width));
  // Gray has one plane, and every run overwrites this same buffer, so a row must be written before
  // the next run.
  void* const rows[] = {row.get()};
  NPixelConversion* created = nullptr;
  N_CHECK(NImageCreateGrayscaleConversion(hImage, rows, &created));
  const std::unique_ptr<NPixelConversion, ConversionDeleter> conversion(created);
  N_CHECK(NStreamWrite(hStream, header.data(), header.size()));
  for (NUInt y = 0; y < image.height; ++y) {
    N_CHECK(NPixelConversionRun(conversion.get()));
    N_CHECK(NStreamWrite(hStream, row.get(), image.width));
  }
  return N_OK;
}

const ImageWriter<IHeadSaveOptions> kIHeadWriter = {IHeadCheckCanSave, IHeadWriteImage};

}  // namespace nraster
