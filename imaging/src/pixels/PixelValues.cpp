// Default, copied and compared pixel values.
#include "pixels/PixelValues.h"

#include <limits>
#include <type_traits>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "rasterlib/PixelFormatFields.h"
#include "pixels/SampleLayouts.h"

namespace {

using nraster::PackedSamples;
using nraster::PixelFormatFields;
using nraster::WholeSamples;

enum class Bound { kMinimum, kMaximum };

// Integers default to their whole range, floating samples to 0..1.
template <typename T>
T DefaultSample(Bound bound) {
  // Floating types need their own branch because numeric_limits<T>::min() is their smallest
  // positive normal value, not a lower bound.
  if constexpr (std::is_floating_point_v<T>) {
    return bound == Bound::kMinimum ? T{0} : T{1};
  } else {
    // For a signed 8-bit sample this gives -128 and 127.
    return bound == Bound::kMinimum ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
  }
}

template <typename T>
void StoreDefault(WholeSamples<T>, Bound bound, NUInt channelCount, NByte* value) {
  // Each channel gets the same bound, stored back to back: three 2-byte samples go to offsets 0, 2
  // and 4.
  for (NUInt c = 0; c < channelCount; ++c) {
    nraster::StoreSample<T>(value + std::size_t{c} * sizeof(T), DefaultSample<T>(bound));
  }
}

// Writes a single byte whatever the channel count; for 4 bits the maximum is (1 << 4) - 1 = 15.
void StoreDefault(PackedSamples layout, Bound bound, NUInt, NByte* value) {
  *value = bound == Bound::kMinimum ? 0 : static_cast<NByte>((1u << layout.bits) - 1);
}

// A sub-byte value is one byte below 2^bits; whole samples are taken as given.
bool FitsLayout(PackedSamples layout, const void* given) {
  // With 4 bits, 15 is accepted and 16 is refused.
  return *static_cast<const NByte*>(given) < (1u << layout.bits);
}
template <typename T>
bool FitsLayout(WholeSamples<T>, const void*) {
  return true;
}

// Builds a minimum or maximum value in a new block that the caller then owns. The given value is
// checked before the allocation, so a refusal leaves nothing to free, and *ppValue is assigned
// only once the block is filled, so a failure leaves it unchanged.
NResult CreateValue(void** ppValue, const void* pGiven, NPixelFormat pixelFormat, Bound bound) {
  NErrorReset();
  N_CHECK_NOT_NULL(ppValue);
  const PixelFormatFields f = PixelFormatFields::Of(pixelFormat);
  return nraster::VisitSampleLayout(
      f.sampleType, f.BitsPerSample(), f.channelCount, [&](auto layout) -> NResult {
        if (pGiven != nullptr && !FitsLayout(layout, pGiven)) {
          return nbase::Fail(N_E_ARGUMENT);
        }
        const NSizeType size = f.PixelValueSize();
        void* value = nullptr;
        N_CHECK(NCAlloc(size, &value));
        if (pGiven != nullptr) {
          NCopy(value, pGiven, size);
        } else {
          StoreDefault(layout, bound, f.channelCount, static_cast<NByte*>(value));
        }
        *ppValue = value;
        return N_OK;
      });
}

// Creates the format's default as a temporary value and compares it with pValue, so the defaults
// are defined in StoreDefault alone.
NResult IsDefaultValue(NPixelFormat pixelFormat, const void* pValue, NBool* pResult, Bound bound) {
  NErrorReset();
  N_CHECK_NOT_NULL(pResult);
  // NULL stands for the default, so the answer is NTrue before pixelFormat is even looked at.
  if (pValue == nullptr) {
    *pResult = NTrue;
    return N_OK;
  }
  void* defaultValue = nullptr;
  N_CHECK(CreateValue(&defaultValue, nullptr, pixelFormat, bound));
  // The result is kept rather than wrapped in N_CHECK, which would return on failure before the
  // temporary block is freed.
  const NResult result = NPixelValuesEqual(pixelFormat, pValue, defaultValue, pResult);
  NFree(defaultValue);
  return NFailed(result) ? nbase::PassUp(result) : N_OK;
}

}  // namespace

NResult NPixelFormatCreateMinValue(void** ppValue, const void* pMinValue,
                                   NPixelFormat pixelFormat) {
  return CreateValue(ppValue, pMinValue, pixelFormat, Bound::kMinimum);
}

NResult NPixelFormatCreateMaxValue(void** ppValue, const void* pMaxValue,
                                   NPixelFormat pixelFormat) {
  return CreateValue(ppValue, pMaxValue, pixelFormat, Bound::kMaximum);
}

NResult NPixelFormatIsDefaultMinValue(NPixelFormat pixelFormat, const void* pMinValue,
                                      NBool* pResult) {
  return IsDefaultValue(pixelFormat, pMinValue, pResult, Bound::kMinimum);
}

NResult NPixelFormatIsDefaultMaxValue(NPixelFormat pixelFormat, const void* pMaxValue,
                                      NBool* pResult) {
  return IsDefaultValue(pixelFormat, pMaxValue, pResult, Bound::kMaximum);
}

// Unlike the default tests above, this refuses NULL values. Equality is by bytes, not by number,
// so floating samples of 0.0 and -0.0 count as different.
NResult NPixelValuesEqual(NPixelFormat pixelFormat, const void* pValue1, const void* pValue2,
                          NBool* pResult) {
  NErrorReset();
  N_CHECK_NOT_NULL(pValue1);
  N_CHECK_NOT_NULL(pValue2);
  N_CHECK_NOT_NULL(pResult);
  NInt difference = 0;
  N_CHECK(
      NCompare(pValue1, pValue2, PixelFormatFields::Of(pixelFormat).PixelValueSize(), &difference));
  *pResult = difference == 0 ? NTrue : NFalse;
  return N_OK;
}
