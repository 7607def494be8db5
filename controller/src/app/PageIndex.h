// The check of an index that a page wrote into its parameter block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zandrel {

// Whether a page's index names an element of a list it was shown. The pages
// keep their indexes within their lists, but an empty list leaves them
// nothing to keep an index in.
inline bool IndexWithin(std::int32_t index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

}  // namespace zandrel
