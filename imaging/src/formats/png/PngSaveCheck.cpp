// Whether an image can be written as PNG.
#include <cstdint>

#include "nbase/NCheck.h"
#include "formats/png/PngCodec.h"

namespace nraster {

NResult PngCheckCanSave(HNImage hImage, const PngSaveOptions& /*options*/, NBool* pCanSave) {
  if (hImage == nullptr || pCanSave == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  N_CHECK(CheckImageFitsWriter(hImage, INT32_MAX));
  *pCanSave = NTrue;
  return N_OK;
}

const ImageWriter<PngSaveOptions> kPngWriter = {PngCheckCanSave, PngWriteImage};

}  // namespace nraster
