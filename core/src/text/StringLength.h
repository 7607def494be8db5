// Length of a terminated wide string in code units.
#pragma once

#include <cstddef>

#include "NDefs.h"

namespace nbase {

inline std::size_t WideLength(const NWChar* text) {
  std::size_t n = 0;
  while (text[n] != u'\0') ++n;
  return n;
}

}  // namespace nbase
