// The system's description of a Windows error code.
#pragma once

#include <cstdint>
#include <string>

namespace zandrel {

// The system's text for the code, trailing line break included, or
// "Error description is not available.\n" when it has none.
std::wstring SystemErrorText(std::uint32_t errorCode);

}  // namespace zandrel
