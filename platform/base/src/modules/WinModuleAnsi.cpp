// The ANSI form of library loading: the name in the ANSI code page (UTF-8
// here), converted once and loaded as its wide form is.
#include <optional>
#include <string>

#include "text/WideStrings.h"
#include "platform/WinError.h"
#include "platform/WinModule.h"

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::optional<std::wstring> wide = platform::Utf8ToWide(fileName);
  // A name that is no text of the code page names no file.
  if (!wide) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return LoadLibraryW(wide->c_str());
}
