// Faults that tests ask for through the seams of platform/GdiObjects.h;
// never set outside test builds.
#pragma once

namespace platform::gdi {

// Each answers true once after its seam was set.
bool FailAllocationForTest();
bool ShortenCopyForTest();

}  // namespace platform::gdi
