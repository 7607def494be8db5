// Freeing the module's copies of secret texts: a password copy is wiped
// before its block goes back, so that no freed memory keeps it.
#pragma once

#include <string.h>

#include <string>

#include "platform/ObjIdl.h"
#include "platform/WinMemory.h"

namespace zandrel {

inline void WipeText(LPWSTR text) noexcept {
  if (text != nullptr)
    explicit_bzero(text, std::char_traits<wchar_t>::length(text) * sizeof(wchar_t));
}

// For a text from LocalAlloc, as the shell's duplicates are.
inline void WipeAndFreeLocal(LPWSTR text) noexcept {
  WipeText(text);
  LocalFree(text);
}

// For a text from task memory, as COM objects hand texts out.
inline void WipeAndFreeTask(LPWSTR text) noexcept {
  WipeText(text);
  CoTaskMemFree(text);
}

}  // namespace zandrel
