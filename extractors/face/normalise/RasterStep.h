// The frame shared by the single photometric steps: their argument checks,
// and the block they compute into when the caller gives no destination.
#pragma once

#include <algorithm>

#include "nbase/NCheck.h"
#include "common/ScratchBlock.h"

namespace nle {

// Checks a step's raster and runs compute(source, destination, pixelCount)
// into pDst, or into a block that is then copied over pSrc. A raster
// without pixels needs no buffers.
template <typename Compute>
NResult RunRasterStep(NUInt width, NUInt height, NByte* pSrc, NByte* pDst, Compute compute) {
  const NULong count = NULong{width} * height;
  if (count == 0) return N_OK;
  N_CHECK_NOT_NULL(pSrc);
  if (pDst != nullptr) return compute(static_cast<const NByte*>(pSrc), pDst, count);
  nfeatures::Scratch<NByte> result;
  N_CHECK(nfeatures::AllocateScratch(count, result));
  N_CHECK(compute(static_cast<const NByte*>(pSrc), result.get(), count));
  std::copy_n(result.get(), count, pSrc);
  return N_OK;
}

// -12 for a negative window radius, named after its parameter.
inline NResult CheckRadius(NInt radius, const NWChar* message, const NWChar* name) {
  if (radius < 0) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, message, name);
  return N_OK;
}

}  // namespace nle
