/*
 * Walks a fixed list of names with one position shared by all calls. A new enumerator stands past
 * the end, so Reset with "*" has to come first; it stands on the first entry at once, and
 * GetCurrent reads before MoveNext steps on. 0 means success and 1 failure or the end.
 */
#include "model/SimpleEnumerator.h"

#include <cstring>

namespace capture {

BSimpleEnumerator::BSimpleEnumerator(const char* name, const char* version,
                                     std::span<const char* const> entries)
    : entries_(entries), position_(entries.size()), name_(name), version_(version) {}

std::int32_t BSimpleEnumerator::Reset(const char* filter) {
  if (filter == nullptr || std::strcmp(filter, "*") != 0) return 1;
  position_ = 0;
  return 0;
}

// Gives 1 already on the step that leaves the last entry: with four names, three calls give 0 and
// the fourth 1.
std::int32_t BSimpleEnumerator::MoveNext() {
  if (position_ >= entries_.size()) return 1;
  ++position_;
  return position_ >= entries_.size() ? 1 : 0;
}

// A null buffer asks only for the length, terminator included.
std::int32_t BSimpleEnumerator::GetCurrent(char* buffer, std::int32_t* pLength,
                                           std::int32_t bufferSize) {
  if (pLength == nullptr || position_ >= entries_.size()) return 1;
  const char* entry = entries_[position_];
  const auto length = static_cast<std::int32_t>(std::strlen(entry)) + 1;
  if (buffer == nullptr) {
    *pLength = length;
    return 0;
  }
  // A buffer shorter than the entry gets nothing rather than an overrun.
  if (bufferSize < length) return 1;
  *pLength = length;
  std::memcpy(buffer, entry, static_cast<std::size_t>(length));
  return 0;
}

}  // namespace capture
