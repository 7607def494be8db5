// Fault injection for allocations, so that tests can prove that a failed
// allocation at any point leaves nothing behind. Without the test seams
// compiled in, no allocation ever fails on purpose.
#pragma once

#include "NDefs.h"

namespace nbase {

// True when this allocation must fail. Counts every allocation of the core
// runtime: blocks, aligned blocks and error records alike.
#if defined(GLIMRA_TEST_SEAMS)
bool ShouldFailAllocation();
#else
constexpr bool ShouldFailAllocation() { return false; }
#endif

}  // namespace nbase

#if defined(GLIMRA_TEST_SEAMS)
// The k-th allocation from now (k >= 1) fails, once; 0 disarms. The seam is
// per thread, so a test cannot disturb allocations of other threads.
NBASE_API void NTestFailAllocationAt(NInt k);
#endif
