/*
 * Reports whether the running processor has SSE2; builds for other architectures answer NFalse.
 */
#include "NProcessorInfo.h"

NBool NProcessorInfoIsSse2Supported(void) {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("sse2") ? NTrue : NFalse;
#else
  return NFalse;
#endif
}
