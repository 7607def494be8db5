// The stopwatch type. Its objects are created with NObjectCreate and freed
// with NObjectFree; no operation of this system uses them.
#pragma once

#include "NObject.h"

NBASE_API HNType NStopwatchTypeOf(void);
