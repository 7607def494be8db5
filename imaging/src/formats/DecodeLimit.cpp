/*
 * Weighs the bytes a reader has left against what an image would need at its format's densest
 * coding. A budget without a byte count falls back on one process-wide pixel limit, an atomic that
 * the exported setter and getter share with CheckImage.
 */
#include "formats/DecodeLimit.h"

#include <atomic>

#include "nbase/NCheck.h"
#include "NImageFormat.h"
#include "formats/FormatTexts.h"

namespace nraster {
namespace {

std::atomic<NULong> unknownLengthPixelLimit{kDefaultUnknownLengthPixelLimit};

}  // namespace

NResult DecodeBudget::OfStream(HNStream hStream, DecodeBudget& budget) {
  budget = DecodeBudget();
  // Streams show their abilities in their public fields.
  if (!reinterpret_cast<const NStreamFields*>(hStream)->canSeek) return N_OK;
  NLong length = 0;
  NLong position = 0;
  N_CHECK(NStreamGetLength(hStream, &length));
  N_CHECK(NStreamGetPosition(hStream, &position));
  // A position at or past the end gives a known length of 0, not an unknown one.
  budget.available_ = length > position ? static_cast<NULong>(length - position) : 0;
  return N_OK;
}

DecodeBudget DecodeBudget::Skipped(NULong count) const {
  if (!available_) return *this;
  return DecodeBudget(*available_ > count ? *available_ - count : 0);
}

NResult DecodeBudget::CheckImage(NULong pixelCount, NULong units,
                                 const CodingDensity& density) const {
  // 128-bit products: neither side can wrap.
  if (!available_) {
    if (pixelCount <= UnknownLengthPixelLimit()) return N_OK;
    return nbase::Fail(N_E_FORMAT, texts::kOverUnknownLengthLimit);
  }
  // Cross-multiplied so that no division rounds: at 255 units per 2 bytes, 1000 units need 2000 <=
  // available * 255, so 8 bytes pass (2040) and 7 fail (1785).
  if (static_cast<unsigned __int128>(units) * density.bytes <=
      static_cast<unsigned __int128>(*available_) * density.units) {
    return N_OK;
  }
  return nbase::Fail(N_E_FORMAT, texts::kLargerThanData);
}

NULong UnknownLengthPixelLimit() { return unknownLengthPixelLimit.load(std::memory_order_relaxed); }

}  // namespace nraster

NResult NImageFormatSetUnknownLengthPixelLimit(NULong value) {
  NErrorReset();
  if (value == 0) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  nraster::unknownLengthPixelLimit.store(value, std::memory_order_relaxed);
  return N_OK;
}

NResult NImageFormatGetUnknownLengthPixelLimit(NULong* pValue) {
  NErrorReset();
  N_CHECK_NOT_NULL(pValue);
  *pValue = nraster::UnknownLengthPixelLimit();
  return N_OK;
}
