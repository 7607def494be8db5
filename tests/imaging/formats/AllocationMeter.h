// The heap use of a stretch of code, counted by the sanitizer's allocation
// hooks: every malloc, calloc and realloc of the process, libjpeg's and
// libpng's included. The check build runs under AddressSanitizer; a build
// without it cannot count, and its tests skip.
#pragma once

#include <cstdint>

namespace formatstest {

// True when allocations can be counted.
bool CanMeterAllocations();

// Counts the bytes allocated while it lives: the sum of every request, so
// that a block freed again still counts.
class AllocationMeter {
 public:
  AllocationMeter();
  AllocationMeter(const AllocationMeter&) = delete;
  AllocationMeter& operator=(const AllocationMeter&) = delete;

  std::uint64_t AllocatedBytes() const;

 private:
  std::uint64_t start_ = 0;
};

// The most a load of a file under 64 KB may allocate.
constexpr std::uint64_t kSmallFileAllocationLimit = std::uint64_t{256} << 20;

}  // namespace formatstest
