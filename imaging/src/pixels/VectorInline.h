// Forces the small vector helpers into the block loops: as calls, their
// vectors would go through memory.
#pragma once

#define N_VECTOR_INLINE inline __attribute__((always_inline))
