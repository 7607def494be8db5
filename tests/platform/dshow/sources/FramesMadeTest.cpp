// When a synthetic camera made its frames, as it tells a caller that ages
// the frames it receives: a frame received a millisecond after it was made
// is a millisecond old, though the camera stalled before it and the caller
// began to count after the stream had begun. Counted from the caller's own
// start, the frame would seem due only after it arrived and be taken for
// the one with its mark thirty frames earlier, nearly a second old; counted
// from when it was due, the stall would be its age.
#include <gtest/gtest.h>

#include <chrono>

#include "capture/MarkedFrameAges.h"
#include "platform/dshow/GraphFixture.h"

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::nanoseconds kPeriod{33'333'333};  // 30 frames a second
constexpr int kMarks = 30;

using FramesMadeTest = GraphTest;

TEST_F(FramesMadeTest, FramesAreAgedFromWhenTheCameraMadeThem) {
  ASSERT_TRUE(Build("Formats = RGB24 64x48@30\nStall = 2 500\n"));
  // Frames are made only as the test moves the clock.
  platform::UseVirtualClock();
  ASSERT_EQ(control_->Run(), S_OK);
  ASSERT_GE(collector_->WaitFor(1).size(), 1u);
  capturetest::MarkedFrameAges ages("camera", kMarks);
  ASSERT_EQ(ages.FramesMade(), 1u);
  platform::dshow::CaptureFramesMade frames;
  ASSERT_TRUE(platform::dshow::ReadCaptureFramesMade("camera", frames));
  const std::chrono::nanoseconds start = frames.made[0];
  platform::AdvanceClock(5ms);
  EXPECT_EQ(ages.AgeOf(0, platform::ReadClock().monotonic), 5ms);

  // Frame 1 when it is due; frame 2 half a second after, the camera stalled.
  platform::AdvanceClock(start + kPeriod - platform::ReadClock().monotonic);
  ASSERT_GE(collector_->WaitFor(2).size(), 2u);
  platform::AdvanceClock(kPeriod + 500ms);
  const std::vector<SeenFrame> seen = collector_->WaitFor(3);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[2].counter, 2);
  platform::AdvanceClock(1ms);

  const std::chrono::nanoseconds now = platform::ReadClock().monotonic;
  EXPECT_EQ(ages.AgeOf(seen[2].counter % kMarks, now), 1ms);
  EXPECT_EQ(ages.AgeOf(1, now), kPeriod + 501ms);
  EXPECT_EQ(ages.FramesMade(), 3u);
  ASSERT_EQ(control_->Stop(), S_OK);
}

}  // namespace
