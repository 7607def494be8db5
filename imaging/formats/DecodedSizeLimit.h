// The most decoded bytes that an input can plausibly code, so that a reader
// refuses an image whose header claims more than its bytes can hold before
// allocating it: a few hundred hostile bytes must not reserve gigabytes.
#pragma once

#include <optional>

#include "NCheck.h"
#include "image/SizeArithmetic.h"

namespace nraster {

// What a reader allows when the input's length is not known.
inline constexpr NULong kDefaultDecodedSizeCap = NULong{256} << 20;

// -13 when decodedBytes exceed what inputBytes can code at no more than
// maxDecodedPerInputByte decoded bytes each (the format's best compression),
// or exceed the default cap when the input's length is unknown.
inline NResult CheckDecodedSizePlausible(NULong decodedBytes, std::optional<NULong> inputBytes,
                                         NULong maxDecodedPerInputByte) {
  const NULong limit =
      inputBytes ? CheckedProduct(*inputBytes, maxDecodedPerInputByte) : kDefaultDecodedSizeCap;
  if (decodedBytes > limit) return nbase::Fail(N_E_FORMAT);
  return N_OK;
}

}  // namespace nraster
