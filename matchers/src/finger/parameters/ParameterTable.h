// The parameter set of the finger matcher type: the table of its
// parameters (ids, names, types, bounds and setters), reset and copy.
#pragma once

#include "NObject.h"

namespace nmatch::finger {

extern const NParameterSet kFingerMatcherParameters;

}  // namespace nmatch::finger
