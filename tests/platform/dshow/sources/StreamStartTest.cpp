// When a synthetic camera's stream began, as the camera tells it to a
// caller that ages its frames: a frame handed over a millisecond after it
// was due is a millisecond old, however long after the stream began the
// caller started to count. Counted from that later moment instead, the
// frame would seem due only after it arrived and be taken for the one with
// its mark thirty periods earlier, nearly a second old.
#include <gtest/gtest.h>

#include <chrono>

#include "capture/MarkedFrameAges.h"
#include "platform/dshow/GraphFixture.h"

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::nanoseconds kPeriod{33'333'333};  // 30 frames a second
constexpr int kMarks = 30;

using StreamStartTest = GraphTest;

TEST_F(StreamStartTest, FramesAreAgedFromWhenTheCamerasStreamBegan) {
  ASSERT_TRUE(Build("Formats = RGB24 64x48@30\n"));
  // Frames are made only as the test moves the clock.
  platform::UseVirtualClock();
  const auto before = platform::ReadClock().monotonic;
  ASSERT_EQ(control_->Run(), S_OK);
  const auto ran = platform::ReadClock().monotonic;
  platform::AdvanceClock(5ms);

  capturetest::MarkedFrameAges ages("camera", kPeriod, kMarks);
  ASSERT_TRUE(ages.Begin());
  const auto start = platform::dshow::CaptureStreamStart("camera");
  ASSERT_TRUE(start);
  EXPECT_GE(*start, before);
  EXPECT_LE(*start, ran);

  // Frame 3 handed over a millisecond after it was due.
  platform::AdvanceClock(*start + 3 * kPeriod + 1ms - platform::ReadClock().monotonic);
  const std::vector<SeenFrame> frames = collector_->WaitFor(4);
  ASSERT_GE(frames.size(), 4u);
  EXPECT_EQ(frames[3].counter, 3);
  const auto now = platform::ReadClock().monotonic;
  EXPECT_EQ(ages.FramesDue(now), 4);
  EXPECT_EQ(ages.AgeOf(frames[3].counter % kMarks, now), 1ms);
  EXPECT_EQ(ages.AgeOf(2, now), kPeriod + 1ms);
  ASSERT_EQ(control_->Stop(), S_OK);
}

}  // namespace
