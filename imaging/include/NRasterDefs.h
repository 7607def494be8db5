// Export convention of the image library.
#pragma once

#include "NDefs.h"

// Every export of the image library. Built into its shared library, these are
// the library's only visible symbols; linked statically into another
// deliverable, that deliverable hides them again.
#define NRASTER_API N_EXTERN_C N_EXPORT
