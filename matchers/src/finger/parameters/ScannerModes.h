// The scanner modes of the finger matcher (its Mode parameter): each names a
// scanner and carries the factor, per mille, that scales K for its images.
#pragma once

#include "NObject.h"

namespace nmatch::finger {

// The Mode parameter's value-to-name function over the 26 scanner modes.
NResult ScannerModeNames(NInt index, void* pValue, NWChar* nameBuffer);

// The factor of a mode in the table; the parameter layer lets no other
// value reach the matcher.
NInt ScannerModeFactor(NUInt mode);

}  // namespace nmatch::finger
