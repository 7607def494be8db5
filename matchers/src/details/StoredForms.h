// The stored forms of the six match details records (little-endian; every
// form starts with its version byte, and nested forms stand in place inside
// their container's form).
//
// Writing refuses a value outside the range its stored field can hold with
// -10 before anything is written. Reading refuses an unknown version, a flag
// byte above 1, a negative score or an index, count or IsPalm out of range
// with -13, and frees whatever it had built; a stream that ends early fails
// with the reader's -15.
#pragma once

#include "NMatcher.h"
#include "details/StoredFormCursor.h"

namespace nmatch {

NResult WriteForm(FormSink& sink, const NemMatchDetails& details);
NResult WriteForm(FormSink& sink, const NesmMatchDetails& details);
// Version 3.
NResult WriteForm(FormSink& sink, const NfmMatchDetails& details);
// Version 2.
NResult WriteForm(FormSink& sink, const NfsmMatchDetails& details);
NResult WriteForm(FormSink& sink, const NlsmMatchDetails& details);
// Version 3.
NResult WriteForm(FormSink& sink, const NMMatchDetails& details);

NResult ReadForm(FormSource& source, NemMatchDetails** ppDetails);
NResult ReadForm(FormSource& source, NesmMatchDetails** ppDetails);
// Versions 1 to 3; before version 3 IsPalm is 0, and before version 2 the
// centre, rotation and translation of every subrecord block are 0.
NResult ReadForm(FormSource& source, NfmMatchDetails** ppDetails);
// Versions 1 and 2; before version 2 IsPalm is 0.
NResult ReadForm(FormSource& source, NfsmMatchDetails** ppDetails);
NResult ReadForm(FormSource& source, NlsmMatchDetails** ppDetails);
// Versions 1 to 3; version 1 ends after the faces, version 2 after the
// irises.
NResult ReadForm(FormSource& source, NMMatchDetails** ppDetails);

}  // namespace nmatch
