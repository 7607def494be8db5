// The system's message table.
#pragma once

#include <string_view>

#include "platform/WinTypes.h"

namespace platform {

// The text of a Win32 error number or COM result without its line break;
// empty when the code has none. A COM result of facility 7 has the text of
// its Win32 error.
std::string_view SystemMessageText(DWORD code);

}  // namespace platform
