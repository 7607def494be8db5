// Decimal text of an integer as wide text.
#pragma once

#include "NAllocator.h"

namespace nbase {

inline void AppendDecimal(NWString& text, long long value) {
  NWChar digits[20];
  int count = 0;
  // Work on the magnitude as unsigned so that the most negative value has one.
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  do {
    digits[count++] = static_cast<NWChar>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) text += u'-';
  while (count > 0) text += digits[--count];
}

}  // namespace nbase
