/*
 * Two one-shot flags make the next allocation fail or the next copy fall short; without
 * GLIMRA_TEST_SEAMS there are no flags and both queries answer false.
 */
#include "TestSeams.h"

#include <atomic>

#include "platform/GdiObjects.h"

namespace platform::gdi {
namespace {

#if defined(GLIMRA_TEST_SEAMS)
std::atomic<bool> failNextAllocation = false;
std::atomic<bool> shortenNextCopy = false;
#endif

}  // namespace

bool FailAllocationForTest() {
#if defined(GLIMRA_TEST_SEAMS)
  // Reads and clears in one step, so two threads asking at once cannot both get the fault.
  return failNextAllocation.exchange(false);
#else
  return false;
#endif
}

bool ShortenCopyForTest() {
#if defined(GLIMRA_TEST_SEAMS)
  return shortenNextCopy.exchange(false);
#else
  return false;
#endif
}

}  // namespace platform::gdi

#if defined(GLIMRA_TEST_SEAMS)
void NTestGdiFailNextAllocation() { platform::gdi::failNextAllocation = true; }
void NTestGdiShortenNextCopy() { platform::gdi::shortenNextCopy = true; }
#endif
