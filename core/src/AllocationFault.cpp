/*
 * A per-thread countdown: armed with 3, it lets two allocations pass, fails the third and then
 * rests at 0.
 */
#include "AllocationFault.h"

#if defined(GLIMRA_TEST_SEAMS)

namespace {
thread_local NInt allocationsUntilFailure = 0;
}

namespace nbase {

bool ShouldFailAllocation() {
  if (allocationsUntilFailure == 0) return false;
  return --allocationsUntilFailure == 0;
}

}  // namespace nbase

void NTestFailAllocationAt(NInt k) { allocationsUntilFailure = k < 0 ? 0 : k; }

#endif
