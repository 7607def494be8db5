// The answer to a file that breaks the TIFF layout, whichever check finds it.
#pragma once

#include "nbase/NCheck.h"

namespace nraster::tiff {

inline NResult RefuseMalformed() { return nbase::Fail(N_E_FORMAT); }

}  // namespace nraster::tiff
