#include <gtest/gtest.h>

#include <atomic>
#include <latch>

#include "capture/CaptureTest.h"
#include "platform/WinTime.h"

namespace capturetest {
namespace {

class GatheringThread : public CaptureTest {
 protected:
  // Streaming grabbers on a clock 50 times as fast as the host's.
  GatheringThread() {
    platform::UseScaledClock(50);
    script_.framePeriodMilliseconds = 33;
  }
};

struct Delivered {
  std::atomic<std::int32_t> sets{0};
  std::atomic<std::int32_t> slots{0};
  std::atomic<void*> userData{nullptr};
};

void CountSet(capture::IFrameImageData** set, std::int32_t count, void* userData) {
  auto& delivered = *static_cast<Delivered*>(userData);
  if (set[0] != nullptr && set[count - 1] != nullptr) delivered.slots = count;
  delivered.userData = userData;
  ++delivered.sets;
}

class CountingHandler final : public capture::FrameSetHandler {
 public:
  void OnFrameSet(capture::IFrameImageData**, std::int32_t count) override {
    slots = count;
    ++sets;
  }
  void BeginCapture(const std::int32_t* widths, const std::int32_t*, std::int32_t count) override {
    beganWidth = count > 0 ? widths[0] : -1;
  }
  void EndCapture() override { ++ended; }

  std::atomic<std::int32_t> sets{0};
  std::atomic<std::int32_t> slots{0};
  std::int32_t beganWidth = 0;
  std::int32_t ended = 0;
};

TEST_F(GatheringThread, DeliversSetsToACallbackUntilStopped) {
  Delivered delivered;
  capturer_->Open(2, 30.0f, 4, 2);
  ASSERT_FALSE(capturer_->StartWithCallback(CountSet, &delivered));
  while (delivered.sets < 3) Sleep(10);
  // The polling form is refused while the thread gathers.
  EXPECT_TRUE(capturer_->WaitForFrameSet());
  EXPECT_EQ(capturer_->GetLastStatus(), 4);
  EXPECT_TRUE(capturer_->StartWithCallback(CountSet, &delivered));
  EXPECT_EQ(capturer_->GetLastStatus(), 4);
  ASSERT_FALSE(capturer_->StopThread());
  EXPECT_EQ(delivered.slots, 2);
  EXPECT_EQ(delivered.userData, &delivered);
  EXPECT_TRUE(capturer_->StopThread());
  EXPECT_EQ(capturer_->GetLastStatus(), 4);
}

TEST_F(GatheringThread, DeliversSetsToAHandlerBetweenItsBeginAndEnd) {
  CountingHandler handler;
  capturer_->Open(1, 30.0f, 4, 2);
  EXPECT_TRUE(capturer_->StartWithHandler(nullptr));
  EXPECT_EQ(capturer_->GetLastStatus(), 2);
  ASSERT_FALSE(capturer_->StartWithHandler(&handler));
  EXPECT_EQ(handler.beganWidth, 4);
  while (handler.sets < 3) Sleep(10);
  ASSERT_FALSE(capturer_->StopThread());
  EXPECT_EQ(handler.slots, 1);
  EXPECT_EQ(handler.ended, 1);
}

// A Start that fails is reported, and the thread made for it ends (the
// leak checker and the thread's handle would show it otherwise).
TEST_F(GatheringThread, AFailedStartIsReportedAndEndsTheThread) {
  CountingHandler handler;
  script_.failRunDevice = 0;
  capturer_->Open(1, 30.0f, 4, 2);
  EXPECT_TRUE(capturer_->StartWithHandler(&handler));
  EXPECT_EQ(capturer_->GetLastStatus(), 2);
  EXPECT_EQ(handler.ended, 1);
  EXPECT_TRUE(capturer_->StopThread());
  EXPECT_EQ(capturer_->GetLastStatus(), 4);
}

// A callback that outlasts StopThread's 5000 ms wait: capture stops, and
// Close waits for the thread before it frees what the thread reads.
TEST_F(GatheringThread, CloseWaitsForAThreadThatOutlivedStopThread) {
  struct Held {
    std::latch entered{1};
    std::latch release{1};
    std::atomic<bool> first{true};
  } held;
  const auto holdFirst = [](capture::IFrameImageData** set, std::int32_t, void* userData) {
    auto& state = *static_cast<Held*>(userData);
    if (!state.first.exchange(false)) return;
    state.entered.count_down();
    state.release.wait();
    // The set is still the thread's to read.
    EXPECT_NE(set[0]->GetData(), nullptr);
  };
  platform::UseVirtualClock();
  script_.framePeriodMilliseconds = 0;
  capturer_->Open(1, 30.0f, 4, 2);
  ASSERT_FALSE(capturer_->StartWithCallback(holdFirst, &held));
  while (!held.entered.try_wait()) script_.PushAged(0, 0);
  // The virtual clock lets the 5000 ms pass at once.
  ASSERT_FALSE(capturer_->StopThread());
  EXPECT_TRUE(capturer_->WaitForFrameSet());
  held.release.count_down();
  capturer_->Close();
}

}  // namespace
}  // namespace capturetest
