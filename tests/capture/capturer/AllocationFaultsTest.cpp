// Allocations of the core's heap failed one at a time, through its fault
// seam: the capturer reports the failure and keeps nothing (the leak checker
// finds anything left).
#include <gtest/gtest.h>

#include "capture/CaptureTest.h"
#include "support/AllocationFaults.h"

#if defined(GLIMRA_TEST_SEAMS)

namespace capturetest {
namespace {

using AllocationFaults = CaptureTest;

TEST_F(AllocationFaults, OpenFailsCleanlyAtEveryAllocation) {
  for (std::uint64_t k = 1;; ++k) {
    SCOPED_TRACE(k);
    testsupport::FailCoreAllocationAt(k);
    bool threw = false;
    try {
      capturer_->Open(2, 30.0f, 4, 2);
    } catch (int) {
      threw = true;
    }
    testsupport::StopFailingCoreAllocations();
    if (!threw) break;
    EXPECT_EQ(capturer_->GetLastStatus(), -1);
    EXPECT_EQ(capturer_->GetGrabberCount(), 0);
    EXPECT_EQ(script_.liveGrabbers, 0);
  }
  EXPECT_EQ(capturer_->GetGrabberCount(), 2);
}

TEST_F(AllocationFaults, AFrameThatCannotBeCopiedOrQueuedIsDropped) {
  OpenAndStart(1, 30.0f);
  for (std::uint64_t k = 1;; ++k) {
    SCOPED_TRACE(k);
    testsupport::FailCoreAllocationAt(k);
    script_.PushAged(0, 0);
    testsupport::StopFailingCoreAllocations();
    if (!capturer_->WaitForFrameSet()) break;
    EXPECT_EQ(capturer_->GetLastStatus(), 1000);
  }
  EXPECT_NE(capturer_->GetFrameImage(0, 0), nullptr);
  EXPECT_FALSE(capturer_->ReleaseFrameSet());
}

}  // namespace
}  // namespace capturetest

#endif
