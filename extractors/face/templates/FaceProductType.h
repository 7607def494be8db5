// The product type that marks a face record as made by this extractor: an
// extracted record carries it, and so does a record voted from several, so
// that generalised templates stay recognisable as this extractor's.
#pragma once

#include <cstdint>

namespace nle {

inline constexpr uint16_t kFaceProductType = 0x0302;

}  // namespace nle
