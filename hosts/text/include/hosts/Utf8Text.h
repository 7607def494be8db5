// The UTF-8 the hosts read from files and standard input, as wide text.
#pragma once

#include <climits>
#include <string>
#include <string_view>

#include "platform/WinText.h"

namespace hosts {

// An ill-formed sequence reads as U+FFFD; a text too long for the
// conversion's int counts gives the empty text.
inline std::wstring WidenUtf8(std::string_view text) {
  if (text.size() > INT_MAX) return {};
  // A UTF-8 text never has fewer bytes than code points.
  std::wstring wide(text.size(), L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         wide.data(), static_cast<int>(wide.size()));
  wide.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return wide;
}

}  // namespace hosts
