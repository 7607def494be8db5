// Many capture cycles against grabbers that stream from threads of their
// own, on a clock 10 times as fast as the host's: the sanitizers (and a
// ThreadSanitizer build of this suite) watch every lifetime and lock. At 1
// frame per second the first wait (4000 ms) leaves a loaded host 400 ms for
// the first frames, which come every 4 ms.
#include <gtest/gtest.h>

#include <atomic>

#include "capture/CaptureTest.h"

namespace capturetest {
namespace {

class StressCycles : public CaptureTest {
 protected:
  StressCycles() {
    platform::UseScaledClock(10);
    script_.framePeriodMilliseconds = 4;
  }
};

TEST_F(StressCycles, OpenStartWaitReleaseStopClose) {
  for (int cycle = 0; cycle < 1000; ++cycle) {
    capturer_->Open(2, 1.0f, 4, 2);
    ASSERT_FALSE(capturer_->Start()) << cycle;
    ASSERT_FALSE(capturer_->WaitForFrameSet()) << cycle << ": " << capturer_->GetLastStatus();
    ASSERT_FALSE(capturer_->ReleaseFrameSet()) << cycle;
    ASSERT_FALSE(capturer_->Stop()) << cycle;
    capturer_->Close();
  }
  EXPECT_EQ(script_.liveGrabbers, 0);
}

void CountSet(capture::IFrameImageData**, std::int32_t, void* sets) {
  ++*static_cast<std::atomic<int>*>(sets);
}

TEST_F(StressCycles, GatheringThreadStartStop) {
  std::atomic<int> sets{0};
  capturer_->Open(2, 1.0f, 4, 2);
  for (int cycle = 0; cycle < 200; ++cycle) {
    ASSERT_FALSE(capturer_->StartWithCallback(CountSet, &sets)) << cycle;
    ASSERT_FALSE(capturer_->StopThread()) << cycle;
  }
  capturer_->Close();
  EXPECT_EQ(script_.liveGrabbers, 0);
}

}  // namespace
}  // namespace capturetest
