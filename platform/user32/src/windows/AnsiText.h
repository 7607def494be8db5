// The ANSI (UTF-8 here) names and titles of the A forms, as the wide text
// their W forms take.
#pragma once

#include <optional>
#include <string>

#include "platform/WinUser.h"

namespace platform::user32 {

// A null text stays null and an integer resource passes through unchanged;
// nullopt for text that is no UTF-8.
class AnsiText {
 public:
  explicit AnsiText(LPCSTR text);
  bool Valid() const { return valid_; }
  // The wide form, or the null or integer resource given.
  LPCWSTR Get() const;

 private:
  LPCSTR original_;
  bool valid_ = true;
  std::wstring wide_;
};

}  // namespace platform::user32
