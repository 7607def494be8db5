// Runs an operation once for every allocation it makes, with that
// allocation failing, to prove that a failure at any point leaves nothing
// behind. Needs the core's test seams (GLIMRA_TEST_SEAMS) and core/src on the
// include path.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "AllocationFault.h"
#include "NErrors.h"

namespace testsupport {

// The k-th allocation fails, for k = 1, 2, ... until the operation
// succeeds; after every failure, check() proves that nothing was kept. The
// leak sanitizer finds anything left behind.
inline void EveryAllocationFails(const std::function<NResult()>& operation,
                                 const std::function<void()>& check) {
  for (NInt k = 1;; ++k) {
    SCOPED_TRACE(k);
    NTestFailAllocationAt(k);
    const NResult result = operation();
    NTestFailAllocationAt(0);
    if (result == N_OK) return;
    ASSERT_EQ(result, N_E_OUT_OF_MEMORY);
    check();
  }
}

}  // namespace testsupport
