// Whether an image can be written as JPEG 2000 with a set of parameters.
#include <cmath>
#include <cstdint>

#include "rasterlib/ImageLayout.h"
#include "formats/jpeg2000/Jpeg2KCodec.h"

namespace nraster {

namespace {

// Ratios are sizes divided by sizes: 0 (no limit) or more, and a number.
bool IsRatio(float rate) { return rate >= 0 && std::isfinite(rate); }

}  // namespace

NResult Jpeg2KCheckCanSave(HNImage hImage, const Jpeg2KSaveParams& params, NBool* pCanSave) {
  if (hImage == nullptr || pCanSave == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  const NImage& image = ImageOf(hImage);
  // OpenJPEG takes the sides as signed 32-bit numbers.
  if (image.width > INT32_MAX || image.height > INT32_MAX) return nbase::Fail(N_E_NOT_SUPPORTED);
  if (params.layerCount <= 0 || params.layerCount > kJpeg2KMaxLayerCount) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  for (NInt layer = 0; layer < params.layerCount; ++layer) {
    if (!IsRatio(params.rates[layer])) return nbase::Fail(N_E_ARGUMENT);
  }
  *pCanSave = NTrue;
  return N_OK;
}

const ImageWriter<Jpeg2KSaveParams> kJpeg2KWriter = {Jpeg2KCheckCanSave, Jpeg2KWriteImage};

}  // namespace nraster
