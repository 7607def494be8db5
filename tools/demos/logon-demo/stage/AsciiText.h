// The demo's texts (user names, passwords, folders, page captions) are
// ASCII, so widening and narrowing is a copy of each character.
#pragma once

#include <string>

namespace logondemo {

inline std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

inline std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (const wchar_t c : text) narrow.push_back(static_cast<char>(c));
  return narrow;
}

}  // namespace logondemo
