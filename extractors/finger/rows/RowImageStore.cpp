/*
 * Lays a work image out as one block without padding, so neighbouring row pointers lie exactly
 * width bytes apart.
 */
#include "finger/rows/RowImageStore.h"

#include "finger/rows/StageTexts.h"

namespace nfe {

NResult RowImageStore::Allocate(NUInt width, NUInt height) {
  if (width == 0 || height == 0) return nbase::Fail(N_E_ARGUMENT, kEmptyImage);
  const NULong pixelCount = NULong{width} * height;
  N_CHECK(nfeatures::AllocateScratch(pixelCount, pixels_));
  N_CHECK(nfeatures::AllocateScratch(NULong{height}, rows_));
  for (NUInt y = 0; y < height; ++y) rows_[y] = pixels_.get() + NULong{y} * width;
  // The size is recorded only once both allocations have succeeded.
  width_ = width;
  height_ = height;
  return N_OK;
}

}  // namespace nfe
