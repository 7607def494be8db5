#include "windows/AnsiText.h"

#include "platform/WinText.h"

namespace platform::user32 {
namespace {

// False for null and for an integer resource, which pass through.
bool IsText(LPCSTR text) {
  return text != nullptr && !IS_INTRESOURCE(reinterpret_cast<LPCWSTR>(text));
}

}  // namespace

AnsiText::AnsiText(LPCSTR text) : original_(text) {
  if (!IsText(text)) return;
  const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1,
                                         static_cast<LPWSTR>(nullptr), 0);
  if (length <= 0) {
    valid_ = false;
    return;
  }
  wide_.resize(static_cast<std::size_t>(length));
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, wide_.data(), length);
  wide_.pop_back();  // the terminator the count included
}

LPCWSTR AnsiText::Get() const {
  return IsText(original_) ? wide_.c_str() : reinterpret_cast<LPCWSTR>(original_);
}

}  // namespace platform::user32
