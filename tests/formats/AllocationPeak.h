// The most heap bytes held at once above a starting point, counted through
// AddressSanitizer's allocation hooks: how much a decoder reserves for an
// input, whatever allocator it goes through. Without AddressSanitizer
// nothing is counted and Available() is false.
#pragma once

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator interface (GCC ships no header for it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                              void (*freeHook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* block);
}
#endif

namespace formatstest {

class AllocationPeak {
 public:
  static bool Available() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
  }

  // Counts from now on; the hooks stay installed for the process, counting
  // only while a measurement runs.
  AllocationPeak() {
    InstallHooksOnce();
    held_ = 0;
    peak_ = 0;
    counting_ = true;
  }
  ~AllocationPeak() { counting_ = false; }
  AllocationPeak(const AllocationPeak&) = delete;
  AllocationPeak& operator=(const AllocationPeak&) = delete;

  std::size_t Bytes() const { return static_cast<std::size_t>(peak_.load()); }

 private:
#if defined(__SANITIZE_ADDRESS__)
  static void OnAllocate(const volatile void*, std::size_t size) {
    if (!counting_) return;
    const long long held = held_ += static_cast<long long>(size);
    long long peak = peak_;
    while (held > peak && !peak_.compare_exchange_weak(peak, held)) {
    }
  }
  static void OnFree(const volatile void* block) {
    if (counting_ && block != nullptr) {
      held_ -= static_cast<long long>(__sanitizer_get_allocated_size(block));
    }
  }
  static void InstallHooksOnce() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree);
    (void)installed;
  }
#else
  static void InstallHooksOnce() {}
#endif

  static inline std::atomic<bool> counting_ = false;
  static inline std::atomic<long long> held_ = 0;
  static inline std::atomic<long long> peak_ = 0;
};

}  // namespace formatstest
