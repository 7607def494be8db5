// Fails allocations of the core runtime on purpose, through its fault seam,
// to prove that a failed allocation at any point leaves nothing behind.
// Only builds with the fault seams (GLIMRA_TEST_SEAMS) have these helpers.
#pragma once

#if defined(GLIMRA_TEST_SEAMS)

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "NErrors.h"
#include "platform/FaultSeams.h"

namespace testsupport {

// The k-th allocation of the core runtime from now on this thread fails,
// once; other threads allocate undisturbed.
inline void FailCoreAllocationAt(std::uint64_t k) {
  platform::ArmFaultSeam(platform::FaultSeam::kCoreAllocation, {.hit = k});
}

inline void StopFailingCoreAllocations() {
  platform::DisarmFaultSeam(platform::FaultSeam::kCoreAllocation);
}

// The k-th allocation fails, for k = 1, 2, ... until the operation
// succeeds; after every failure, check() proves that nothing was kept. The
// leak sanitizer finds anything left behind.
inline void EveryAllocationFails(const std::function<NResult()>& operation,
                                 const std::function<void()>& check) {
  for (NInt k = 1;; ++k) {
    SCOPED_TRACE(k);
    FailCoreAllocationAt(k);
    const NResult result = operation();
    StopFailingCoreAllocations();
    if (result == N_OK) return;
    ASSERT_EQ(result, N_E_OUT_OF_MEMORY);
    check();
  }
}

}  // namespace testsupport

#endif
