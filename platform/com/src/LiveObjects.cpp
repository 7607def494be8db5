/*
 * Keeps one atomic count for test builds, moved by signed changes and read back directly.
 */
#if defined(GLIMRA_TEST_SEAMS)

#include <atomic>

#include "ComObject.h"

namespace {

std::atomic<LONG> liveObjects{0};

}  // namespace

namespace platform::com {

void CountLiveObjects(LONG change) { liveObjects += change; }

}  // namespace platform::com

LONG NTestLiveComObjects() { return liveObjects; }

#endif
