// Failures whose text names what was wrong with a value the caller gave: a
// file's path, a format's name, another library's detail. The pieces are
// joined into one text for the record.
#pragma once

#include <initializer_list>
#include <new>
#include <string>
#include <string_view>

#include "nbase/NCheck.h"

namespace nbase {

// Replaces the thread's record with one whose text is the pieces in order
// and returns the code. When memory for the text runs out the code's
// default text stands in.
inline NResult FailJoined(NResult code, std::initializer_list<std::u16string_view> pieces,
                          const NWChar* paramName = nullptr) noexcept {
  try {
    std::u16string text;
    for (const std::u16string_view piece : pieces) text += piece;
    return Fail(code, text.c_str(), paramName);
  } catch (const std::bad_alloc&) {
    return Fail(code, nullptr, paramName);
  }
}

}  // namespace nbase
