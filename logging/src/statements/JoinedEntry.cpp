/*
 * Joins the pieces in two passes: the first adds up their lengths to choose between stack and
 * heap, the second copies them.
 */
#include "statements/JoinedEntry.h"

#include <cstring>
#include <limits>
#include <new>

namespace logging {

JoinedEntry::JoinedEntry(std::uint32_t count, const LogPiece* pieces) {
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < count; ++i) total += PieceView(pieces[i]).size();
  // Entries and lines are handed on as pieces, whose lengths are signed 32-bit.
  if (total > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::bad_alloc();
  }
  // The extra one is the NUL: 2047 characters stay on the stack, 2048 go to the heap.
  if (total + 1 > kStackCapacity) {
    heap_.reset(new char[total + 1]);
    data_ = heap_.get();
  }
  char* cursor = data_;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string_view text = PieceView(pieces[i]);
    // A null piece yields a view with a null pointer, which memcpy must not be given.
    if (!text.empty()) std::memcpy(cursor, text.data(), text.size());
    cursor += text.size();
  }
  *cursor = '\0';
  size_ = static_cast<std::uint32_t>(total);
}

}  // namespace logging
