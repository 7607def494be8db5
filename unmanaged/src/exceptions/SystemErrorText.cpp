/*
 * Fetches the system's description of an error code through a fixed buffer on the stack.
 */
#include "exceptions/SystemErrorText.h"

#include "unmanaged/exceptions/FrameworkTexts.h"
#include "platform/WinMessage.h"

namespace zandrel {

std::wstring SystemErrorText(std::uint32_t errorCode) {
  constexpr DWORD kBufferCharacters = 1023;
  wchar_t buffer[kBufferCharacters];
  // No arguments are passed, so placeholders such as %1 must stay in the text unexpanded.
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, errorCode, 0, buffer, kBufferCharacters, nullptr);
  if (length == 0) return texts::kNoErrorDescription;
  return std::wstring(buffer, length);
}

}  // namespace zandrel
