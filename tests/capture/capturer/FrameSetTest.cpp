#include <gtest/gtest.h>

#include <chrono>

#include "capture/CaptureTest.h"
#include "NImage.h"
#include "capturer/CaptureClock.h"
#include "frames/FrameImageData.h"
#include "platform/Clock.h"
#include "platform/WinTime.h"

namespace capturetest {
namespace {

using FrameSets = CaptureTest;

// Platform milliseconds that the call took, on the virtual clock.
template <typename Call>
ULONGLONG MillisecondsOf(Call&& call) {
  const ULONGLONG before = GetTickCount64();
  call();
  return GetTickCount64() - before;
}

TEST_F(FrameSets, WithoutFramesTheFirstWaitEndsAfterFourFramePeriods) {
  OpenAndStart(1, 30.0f);
  bool failed = false;
  EXPECT_EQ(MillisecondsOf([&] { failed = capturer_->WaitForFrameSet(); }), 133u);
  EXPECT_TRUE(failed);
  EXPECT_EQ(capturer_->GetLastStatus(), 1000);
  EXPECT_STREQ(capturer_->GetLastStatusText(), "No frames available for retreival");
}

// A slot has a frame only when its distance from the target is below the
// window: a frame exactly one window old is too old.
TEST_F(FrameSets, OneSlotTakesFramesStrictlyWithinFourFramePeriods) {
  // Frames are stamped on the performance counter before now: the clock must
  // be past the oldest age, whatever ran in this process before.
  platform::AdvanceClock(std::chrono::seconds(1));
  OpenAndStart(1, 30.0f);
  // At 30 frames per second the window is 133,333 microseconds.
  const struct {
    std::int64_t age;
    bool taken;
  } cases[] = {{133'332, true}, {133'333, false}, {133'334, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    script_.PushAged(0, c.age);
    if (c.taken) {
      EXPECT_FALSE(capturer_->WaitForFrameSet());
      ASSERT_FALSE(capturer_->ReleaseFrameSet());
    } else {
      bool failed = false;
      // The frame arrived but is too old: one more wait for a newer one.
      EXPECT_EQ(MillisecondsOf([&] { failed = capturer_->WaitForFrameSet(); }), 133u);
      EXPECT_TRUE(failed);
      EXPECT_EQ(capturer_->GetLastStatus(), 1000);
    }
  }
}

TEST_F(FrameSets, TwoSlotsPairOnlyFramesWithinTheirWindow) {
  // 15 frames per second, two slots: a window of 133,333 microseconds.
  OpenAndStart(2, 15.0f);
  script_.PushAged(0, 100'000);
  script_.PushAged(1, 140'000);
  EXPECT_TRUE(capturer_->WaitForFrameSet());
  EXPECT_EQ(capturer_->GetLastStatus(), 1000);

  script_.PushAged(0, 20'000);
  script_.PushAged(1, 120'000);
  ASSERT_FALSE(capturer_->WaitForFrameSet());
  for (std::int32_t slot = 0; slot < 2; ++slot) {
    EXPECT_NE(capturer_->GetFrameImage(slot, 0), nullptr);
  }
  EXPECT_FALSE(capturer_->ReleaseFrameSet());
}

TEST_F(FrameSets, ASetIsHeldUntilReleased) {
  OpenAndStart(1, 30.0f);
  script_.PushAged(0, 0);
  ASSERT_FALSE(capturer_->WaitForFrameSet());
  EXPECT_TRUE(capturer_->WaitForFrameSet());
  EXPECT_EQ(capturer_->GetLastStatus(), 6);

  const capture::FrameFormat* format = capturer_->GetFrameFormat(0, 0);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->width, 4);
  EXPECT_EQ(format->height, 2);
  HNImage image = capturer_->GetFrameImage(0, 0);
  ASSERT_NE(image, nullptr);
  void* pixels = nullptr;
  NImageGetPixels(image, &pixels);
  EXPECT_EQ(capturer_->GetFramePlane(0, 0), pixels);
  EXPECT_EQ(capturer_->GetLastStatus(), 0);

  // Slots, descriptors and planes outside the frame.
  const std::pair<void* (*)(capture::ICapturer2&), std::int32_t> refusals[] = {
      {[](capture::ICapturer2& c) -> void* { return c.GetFrameFormat(1, 0); }, 2},
      {[](capture::ICapturer2& c) -> void* { return c.GetFrameFormat(-1, 0); }, 2},
      {[](capture::ICapturer2& c) -> void* { return c.GetFrameFormat(0, 16); }, 2},
      {[](capture::ICapturer2& c) -> void* { return c.GetFramePlane(0, 1); }, 2},
      {[](capture::ICapturer2& c) -> void* { return c.GetFramePlane(0, -1); }, 2},
      {[](capture::ICapturer2& c) -> void* { return c.GetFrameImage(1, 0); }, 2},
  };
  for (const auto& [access, status] : refusals) {
    EXPECT_EQ(access(*capturer_), nullptr);
    EXPECT_EQ(capturer_->GetLastStatus(), status);
  }

  ASSERT_FALSE(capturer_->ReleaseFrameSet());
  EXPECT_TRUE(capturer_->ReleaseFrameSet());
  EXPECT_EQ(capturer_->GetLastStatus(), 4);
  EXPECT_EQ(capturer_->GetFrameFormat(0, 0), nullptr);
  EXPECT_EQ(capturer_->GetLastStatus(), 4);
}

TEST_F(FrameSets, MarkerFramesAreChosenWhateverTheTime) {
  OpenAndStart(1, 30.0f);
  script_.Push(0, capture::kMarkerTimestamp, capture::kMarkerTimestamp);
  script_.PushAged(0, 10'000'000);
  ASSERT_FALSE(capturer_->WaitForFrameSet());
  EXPECT_FALSE(capturer_->ReleaseFrameSet());
}

// Given back by Stop and by Close; the leak checker finds a set kept.
TEST_F(FrameSets, StopAndCloseGiveBackAHeldSet) {
  OpenAndStart(1, 30.0f);
  script_.PushAged(0, 0);
  ASSERT_FALSE(capturer_->WaitForFrameSet());
  ASSERT_FALSE(capturer_->Stop());
  EXPECT_EQ(capturer_->GetFrameFormat(0, 0), nullptr);
  ASSERT_FALSE(capturer_->Start());
  script_.PushAged(0, 0);
  ASSERT_FALSE(capturer_->WaitForFrameSet());
  capturer_->Close();
}

std::int32_t RefuseUntouched(capture::IFrameImageData*, capture::IFrameImageData*, void*) {
  return 1;
}

// The copies of frames that nothing processes, and of frames refused before
// their buffer existed, are ended; the leak checker finds any left.
TEST_F(FrameSets, FramesWithoutProcessingAreEnded) {
  capture::ICameraFrameProcessor* const none[] = {nullptr, nullptr};
  const std::int32_t devices[] = {0, 1};
  const std::int32_t sizes[] = {4, 4};
  capturer_->Open(2, devices, 30.0f, sizes, sizes, none);
  const capture::FrameCallback callbacks[] = {RefuseUntouched, nullptr};
  ASSERT_FALSE(capturer_->SetFrameCallbacks(2, callbacks, nullptr));
  ASSERT_FALSE(capturer_->Start());
  script_.PushAged(0, 0);
  script_.PushAged(1, 0);
  EXPECT_TRUE(capturer_->WaitForFrameSet());
}

TEST_F(FrameSets, NullFramesAndFramesOfOtherDevicesAreIgnored) {
  OpenAndStart(1, 30.0f);
  capture::IVideoCallback* sink = script_.Sink(0);
  ASSERT_NE(sink, nullptr);
  sink->OnFrame(nullptr);
  for (const std::int32_t device : {1, 64, -5}) {
    capture::FrameImageData frame;
    frame.SetSourceId({device, 0});
    sink->OnFrame(&frame);
  }
  EXPECT_TRUE(capturer_->WaitForFrameSet());
  EXPECT_EQ(capturer_->GetLastStatus(), 1000);
}

}  // namespace
}  // namespace capturetest
