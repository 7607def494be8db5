// Counts the heap allocations of the whole process, the libraries' included:
// the benchmark replaces malloc, calloc and realloc with counting wrappers
// around the C library's own.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

}  // namespace bench
