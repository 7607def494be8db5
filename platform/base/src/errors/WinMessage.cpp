#include "platform/WinMessage.h"

#include <algorithm>
#include <new>

#include "errors/ShortMemory.h"
#include "errors/SystemMessages.h"
#include "platform/WinError.h"

namespace {

constexpr DWORD kSupportedFlags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
constexpr DWORD kLanguageNeutral = 0x00;
constexpr DWORD kLanguageEnglish = 0x09;
constexpr std::wstring_view kLineBreak = L"\r\n";

DWORD FailFormat(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

DWORD FormatMessageW(DWORD flags, LPCVOID /*source*/, DWORD messageId, DWORD languageId,
                     LPWSTR buffer, DWORD size, va_list* /*arguments*/) try {
  if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || (flags & ~kSupportedFlags) != 0 ||
      buffer == nullptr) {
    return FailFormat(ERROR_INVALID_PARAMETER);
  }
  const DWORD primaryLanguage = languageId & 0x3FF;
  if (primaryLanguage != kLanguageNeutral && primaryLanguage != kLanguageEnglish) {
    return FailFormat(ERROR_RESOURCE_LANG_NOT_FOUND);
  }
  const std::string_view text = platform::SystemMessageText(messageId);
  if (text.empty()) return FailFormat(ERROR_MR_MID_NOT_FOUND);
  // No insert arguments are supported: a text with inserts is given as it is
  // when they are to be ignored, and refused otherwise.
  if ((flags & FORMAT_MESSAGE_IGNORE_INSERTS) == 0 && text.find('%') != std::string_view::npos) {
    return FailFormat(ERROR_INVALID_PARAMETER);
  }
  const std::size_t length = text.size() + kLineBreak.size();
  if (length + 1 > size) return FailFormat(ERROR_INSUFFICIENT_BUFFER);
  // The table's texts are ASCII, so each byte is one character.
  LPWSTR end = std::copy(text.begin(), text.end(), buffer);
  end = std::copy(kLineBreak.begin(), kLineBreak.end(), end);
  *end = L'\0';
  return static_cast<DWORD>(length);
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(DWORD{0});
}
