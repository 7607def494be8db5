#include <gtest/gtest.h>

#include "NProcessorInfo.h"

// SSE2 belongs to every x86-64 processor.
TEST(ProcessorInfo, Sse2IsPresentOnX86_64) {
#if defined(__x86_64__)
  EXPECT_EQ(NProcessorInfoIsSse2Supported(), NTrue);
#else
  GTEST_SKIP() << "not an x86-64 processor";
#endif
}
