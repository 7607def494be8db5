// Task memory is the C heap: both sides of every hand-over are in-process.
#include <cstdlib>

#include "platform/ObjIdl.h"

LPVOID CoTaskMemAlloc(SIZE_T size) { return std::malloc(size == 0 ? 1 : size); }

void CoTaskMemFree(LPVOID block) { std::free(block); }
