// The names of the template sizes, for the parameters that take one.
#pragma once

#include "NDefs.h"

namespace nle {

// Index -1 answers the number of sizes (4); index 0..3 gives the size in
// *pValue (when given) and copies its name ("Small", "Medium", "Large",
// "VeryLarge") into nameBuffer, or only measures it without a buffer.
NResult TemplateSizeNames(NInt index, void* pValue, NWChar* nameBuffer);

}  // namespace nle
