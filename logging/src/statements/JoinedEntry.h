// Joins text pieces into one NUL-terminated entry: on the stack when it fits
// in 2047 characters, else on the heap.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "logging/LogPiece.h"

namespace logging {

class JoinedEntry {
 public:
  // Throws std::bad_alloc when the entry needs a heap buffer and none can be
  // had, or when it is longer than a piece can be (2^31 - 1 characters).
  JoinedEntry(std::uint32_t count, const LogPiece* pieces);
  JoinedEntry(const JoinedEntry&) = delete;
  JoinedEntry& operator=(const JoinedEntry&) = delete;

  const char* data() const { return data_; }
  std::uint32_t size() const { return size_; }

 private:
  static constexpr std::uint32_t kStackCapacity = 2048;

  char stack_[kStackCapacity];
  std::unique_ptr<char[]> heap_;
  char* data_ = stack_;
  std::uint32_t size_ = 0;
};

// The text of a piece with its length resolved; a null text is empty.
inline std::string_view PieceView(const LogPiece& piece) {
  if (piece.text == nullptr) return {};
  return {piece.text, ResolvePieceLength(piece.text, piece.length)};
}

}  // namespace logging
