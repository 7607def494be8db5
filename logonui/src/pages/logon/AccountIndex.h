// The account a page's list opens with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zandrel {

// The block's index when it names an account, else the first account; -1
// (nothing) for an empty list. An index from the block is never trusted to
// lie inside the list: the page indexes the block's pictures with it.
inline int InitialAccountIndex(std::int32_t selected, std::size_t count) {
  if (count == 0) return -1;
  if (selected < 0 || static_cast<std::size_t>(selected) >= count) return 0;
  return selected;
}

}  // namespace zandrel
