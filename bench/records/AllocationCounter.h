// Counts the heap allocations of the whole process, the libraries' included,
// and the heap bytes it holds: the benchmark replaces the C library's
// allocation functions with counting wrappers around its own, which size
// each block as the C library does (malloc_usable_size).
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

// The heap bytes the process holds now.
std::uint64_t HeldBytes();

// The most heap bytes the process has held at once since the last
// RestartPeak() (or since it began).
std::uint64_t PeakHeldBytes();

// Starts the peak again from the bytes held now.
void RestartPeak();

}  // namespace bench
