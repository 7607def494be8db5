// The toolkit's libraries include the byte cursor by this name; it lives on
// the ground floor (core/bytes/) so that the platform below the core shares it.
#pragma once

#include "bytes/ByteCursor.h"
