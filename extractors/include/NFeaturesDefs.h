// Export convention of the extractor library.
#pragma once

#include "NDefs.h"

// Every export of the extractor library. Built into its shared library, these
// are the library's only visible symbols.
#define NFEATURES_API N_EXTERN_C N_EXPORT
