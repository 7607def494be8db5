#include "imaging/formats/AllocationMeter.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook interface; GCC installs no header for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, std::size_t), void (*freeHook)(const volatile void*));
#endif

namespace formatstest {
namespace {

std::atomic<std::uint64_t> allocatedBytes{0};

#if defined(__SANITIZE_ADDRESS__)
void CountAllocation(const volatile void*, std::size_t size) {
  allocatedBytes.fetch_add(size, std::memory_order_relaxed);
}

void IgnoreFree(const volatile void*) {}

// The hooks cannot be removed again; they are installed once and count for
// the rest of the process.
bool InstallHooks() {
  static const bool installed =
      __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree) != 0;
  return installed;
}
#else
bool InstallHooks() { return false; }
#endif

}  // namespace

bool CanMeterAllocations() { return InstallHooks(); }

AllocationMeter::AllocationMeter() {
  InstallHooks();
  start_ = allocatedBytes.load();
}

std::uint64_t AllocationMeter::AllocatedBytes() const { return allocatedBytes.load() - start_; }

}  // namespace formatstest
