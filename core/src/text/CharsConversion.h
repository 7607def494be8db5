// The conversion core between narrow and wide text.
#pragma once

#include "NDefs.h"

namespace nbase {

// Wide to narrow (UTF-8 or the ANSI page): aCharsLength bytes at most; -1 as
// wCharsLength converts up to and including the terminator and leaves it out
// of the count. A NULL destination with length 0 only measures. Unmappable
// characters become '?' in the ANSI page.
NInt CharsWToA(NBool useUtf8, const NWChar* arWChars, NInt wCharsLength, NAChar* arAChars,
               NInt aCharsLength, NBool recordErrors);

}  // namespace nbase
