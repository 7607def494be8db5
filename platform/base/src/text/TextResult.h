// The Win32 rule for text handed out in a caller's buffer.
#pragma once

#include <algorithm>
#include <string_view>

#include "platform/WinTypes.h"

namespace platform {

// Copies text with its terminator when both fit into bufferLength characters
// and returns its length; otherwise writes nothing and returns the length
// the buffer needs, terminator included.
inline DWORD CopyTextResult(std::wstring_view text, DWORD bufferLength, LPWSTR buffer) {
  if (buffer == nullptr || text.size() >= bufferLength) return static_cast<DWORD>(text.size() + 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = L'\0';
  return static_cast<DWORD>(text.size());
}

}  // namespace platform
