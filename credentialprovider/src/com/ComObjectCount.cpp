#include "com/ComObjectCount.h"

#include <atomic>

namespace zandrel {

namespace {

// LogonUI's thread and the UI thread both make and drop objects.
std::atomic<LONG> objectCount{0};

}  // namespace

void RaiseComObjectCount() noexcept { ++objectCount; }
void LowerComObjectCount() noexcept { --objectCount; }
LONG ComObjectCount() noexcept { return objectCount; }

}  // namespace zandrel
