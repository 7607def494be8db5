// What the processor offers, for choosing between vector and scalar code.
#pragma once

#include "NDefs.h"

// Non-zero when the processor executes SSE2 instructions.
NBASE_API NBool NProcessorInfoIsSse2Supported(void);
