// Value-to-name functions of the matchers' named parameters: called with
// index -1 they answer the number of names; with an index they give the
// value and copy the wide name into the caller's buffer (only measuring
// without one), as NStrCopyW does.
#pragma once

#include "NObject.h"

namespace nmatch {

// Low 0, Medium 128, High 256: MatchingSpeed of the finger and iris record
// matchers.
NResult MatchingSpeedNames(NInt index, void* pValue, NWChar* nameBuffer);
// Low 0, High 256: MatchingSpeed of the face record matcher.
NResult FaceMatchingSpeedNames(NInt index, void* pValue, NWChar* nameBuffer);
// FuseAlways 0, SelectByFaceThenFuse 1.
NResult FusionTypeNames(NInt index, void* pValue, NWChar* nameBuffer);

}  // namespace nmatch
