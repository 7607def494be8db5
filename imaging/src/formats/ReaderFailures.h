// How a reader says that its data is not what its format holds.
#pragma once

#include <algorithm>
#include <span>

#include "nbase/NCheck.h"
#include "formats/FormatTexts.h"

namespace nraster {

// A reader's result with a stream that ended early (-15 from any read on the
// way, whose default text names no format) said as the format's: "The BMP
// data ends early".
inline NResult SayEarlyEnd(NResult result, const texts::ReaderTexts& texts) {
  if (result == N_E_END_OF_STREAM) return nbase::Fail(N_E_END_OF_STREAM, texts.endsEarly);
  return result;
}

// What is wrong with data that a reader of a whole buffer could not make an
// image of, by how its start meets the format's signature: data shorter
// than the signature that starts as it does ends early, data that starts
// otherwise is not the format's; NULL when the signature is there, and the
// fault lies further on.
inline const NWChar* SignatureFault(std::span<const NByte> data,
                                    std::span<const NByte> signature,
                                    const texts::ReaderTexts& texts) {
  const std::size_t compared = std::min(data.size(), signature.size());
  if (!std::equal(data.begin(), data.begin() + compared, signature.begin())) {
    return texts.notThisFormat;
  }
  return compared < signature.size() ? texts.endsEarly : nullptr;
}

}  // namespace nraster
