// Case-insensitive comparison of names, as the registry and the file system
// of Windows compare them.
#pragma once

#include <string_view>

namespace platform {

// The upper case of a character by the Unicode simple case mapping,
// independent of the process's locale.
wchar_t FoldCase(wchar_t c);

bool SameNameIgnoringCase(std::wstring_view a, std::wstring_view b);

}  // namespace platform
