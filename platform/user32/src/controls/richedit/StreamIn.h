// The bytes an EDITSTREAM's callback gives, read in pieces up to a cap so
// that a stream that never ends cannot take the process's memory.
#pragma once

#include <cstddef>
#include <string>

#include "platform/RichEdit.h"

namespace platform::user32::richedit {

// More than the largest help text needs by far.
inline constexpr std::size_t kMaxStreamBytes = std::size_t{1} << 20;

struct StreamedBytes {
  std::string bytes;
  // 0; the callback's own non-zero result; ERROR_MORE_DATA when the stream
  // went on past kMaxStreamBytes; ERROR_INVALID_PARAMETER when the callback
  // reported a count it was not asked for.
  DWORD error = 0;
};

// Calls the callback until it gives no more bytes, fails or the cap is
// reached; the bytes read before any of those are kept.
StreamedBytes ReadStream(const EDITSTREAM& stream);

}  // namespace platform::user32::richedit
