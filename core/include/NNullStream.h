// A stream over nothing: reads find the end at once, writes and moves succeed
// and do nothing.
#pragma once

#include "NStream.h"

NBASE_API HNType NNullStreamTypeOf(void);
NBASE_API NResult NNullStreamCreate(HNStream* phStream);
