/*
 * Converts device ids between BSTRs, whose units may hold a whole code point, and UTF-16, and
 * compares two BSTR ids without regard to letter case.
 */
#include "support/IdText.h"

#include "platform/WinText.h"

namespace sensorhub {

std::u16string IdFromBstr(BSTR id) {
  std::u16string text;
  if (id == nullptr) return text;
  const UINT length = SysStringLen(id);
  text.reserve(length);
  for (UINT i = 0; i < length; ++i) {
    const auto unit = static_cast<char32_t>(id[i]);
    if (unit < 0x10000) {
      text.push_back(static_cast<char16_t>(unit));
    } else {
      // 0x1F600 less 0x10000 is 0xF600: its upper bits 0x3D give 0xD83D, its low ten bits 0x200
      // give 0xDE00.
      text.push_back(static_cast<char16_t>(0xD800 + ((unit - 0x10000) >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + ((unit - 0x10000) & 0x3FF)));
    }
  }
  return text;
}

BSTR BstrFromId(std::u16string_view id) {
  std::wstring wide;
  wide.reserve(id.size());
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char16_t unit = id[i];
    // A surrogate without its partner, also one at the very end, is copied as it stands rather
    // than rejected.
    const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < id.size() &&
                      id[i + 1] >= 0xDC00 && id[i + 1] < 0xE000;
    if (pair) {
      wide.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (id[i + 1] - 0xDC00)));
      ++i;
    } else {
      wide.push_back(static_cast<wchar_t>(unit));
    }
  }
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

bool SameIdIgnoringCase(BSTR first, BSTR second) {
  // NULL equals only NULL, not an empty id.
  if (first == nullptr || second == nullptr) return first == second;
  return CompareStringOrdinal(first, static_cast<int>(SysStringLen(first)), second,
                              static_cast<int>(SysStringLen(second)), TRUE) == CSTR_EQUAL;
}

}  // namespace sensorhub
