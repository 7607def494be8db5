// The stand-in's own copies of passwords are wiped before they are let go,
// as LogonUI does, so that the module's tests can watch freed memory for
// them.
#pragma once

#include <string.h>

#include <string>

namespace logonuihost {

inline void WipeString(std::wstring& text) noexcept {
  explicit_bzero(text.data(), text.size() * sizeof(wchar_t));
  text.clear();
}

}  // namespace logonuihost
