#include "text/CaseFold.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>

namespace platform {

wchar_t FoldCase(wchar_t c) {
  // Names are nearly always ASCII; the locale is asked only for the rest.
  if (c < 0x80) return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
  // The C.UTF-8 locale carries the full Unicode tables.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  if (unicode != nullptr) return static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), unicode));
  return c;
}

bool SameNameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](wchar_t x, wchar_t y) { return FoldCase(x) == FoldCase(y); });
}

}  // namespace platform
