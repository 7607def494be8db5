/*
 * Runs synthetic cameras with faults written into their settings and checks what reaches the
 * collector and the event queue. A test builds its graph from a text of keys, runs it, waits for
 * frames or an event, and stops it before it looks at the timing or the counts. The faults covered
 * are a camera that goes away, a stall, a rate other than the one announced, and broken frames; a
 * last test repeats Run and Stop without waiting. Presence is switched by the camera's name and
 * not through the graph, so the tests that take the camera away also put it back.
 */
#include <gtest/gtest.h>

#include "platform/FaultSeams.h"
#include "platform/dshow/GraphFixture.h"

namespace {

class FaultsTest : public GraphTest {};

// Frame times count units of 100 ns, so 1e7 is one second and a frame at 30 a second lasts
// 333,333.3. Keeping the fraction stops rounding from adding up over several frames.
constexpr double kFrameTime = 1e7 / 30;

TEST_F(FaultsTest, AnUnpluggedCameraStopsWithDeviceLostAndRunsAgainWhenReplugged) {
  ASSERT_TRUE(Build("FriendlyName = Leaving\nFormats = RGB24 64x48@30\nUnplugAfter = 3\n"));
  ASSERT_EQ(control_->Run(), S_OK);
  EXPECT_EQ(NextEvent(5000), EC_DEVICE_LOST);
  // Frames 0 to 2 arrive before the loss. Waiting for the event first makes the count final.
  EXPECT_EQ(collector_->Frames().size(), 3u);
  ASSERT_EQ(control_->Stop(), S_OK);
  EXPECT_EQ(control_->Run(), VFW_E_NO_CAPTURE_HARDWARE) << "gone until replugged";
  EXPECT_TRUE(Devices().empty()) << "an enumeration leaves it out";

  ASSERT_TRUE(platform::dshow::SetCapturePresent("camera", true));
  ASSERT_EQ(control_->Run(), S_OK);
  // Five is more than the three frames of the first run, so the second run must deliver some even
  // if the collector still holds the earlier ones.
  EXPECT_GE(collector_->WaitFor(5).size(), 5u);
  ASSERT_EQ(control_->Stop(), S_OK);
  EXPECT_FALSE(platform::dshow::SetCapturePresent("no-such-camera", true));
}

TEST_F(FaultsTest, UnpluggingWhileRunningEndsTheStream) {
  ASSERT_TRUE(Build("Formats = YUY2 64x48@30\n"));
  ASSERT_EQ(control_->Run(), S_OK);
  collector_->WaitFor(2);
  ASSERT_TRUE(platform::dshow::SetCapturePresent("camera", false));
  EXPECT_EQ(NextEvent(5000), EC_DEVICE_LOST);
  // Counted between the loss and the stop: the equal count below shows that Stop hands over no
  // late frame.
  const std::size_t seen = collector_->Frames().size();
  ASSERT_EQ(control_->Stop(), S_OK);
  EXPECT_EQ(collector_->Frames().size(), seen);
  platform::dshow::SetCapturePresent("camera", true);
}

TEST_F(FaultsTest, AStallDelaysTheFramesFromItsFrameOn) {
  ASSERT_TRUE(Build("Formats = RGB24 64x48@30\nStall = 2 500\n"));
  ASSERT_EQ(control_->Run(), S_OK);
  const std::vector<SeenFrame> frames = collector_->WaitFor(4);
  ASSERT_EQ(control_->Stop(), S_OK);
  ASSERT_GE(frames.size(), 4u);
  EXPECT_NEAR(static_cast<double>(frames[1].start), kFrameTime, 1);
  // The 500 ms stall is 5,000,000 units, so frame 2 starts at about 5,666,667. Frame 3 keeps the
  // same shift, at 6,000,000: the stream does not catch up.
  EXPECT_NEAR(static_cast<double>(frames[2].start), 2 * kFrameTime + 5e6, 1);
  EXPECT_NEAR(static_cast<double>(frames[3].start), 3 * kFrameTime + 5e6, 1);
}

TEST_F(FaultsTest, TheActualRateTimesTheFrames) {
  ASSERT_TRUE(Build("Formats = RGB24 64x48@30\nActualRate = 25\n"));
  ASSERT_EQ(control_->Run(), S_OK);
  const std::vector<SeenFrame> frames = collector_->WaitFor(3);
  ASSERT_EQ(control_->Stop(), S_OK);
  ASSERT_GE(frames.size(), 3u);
  // At 25 frames a second frame 2 starts at 800,000; the announced 30 would put it at 666,667.
  EXPECT_NEAR(static_cast<double>(frames[2].start), 2 * 1e7 / 25, 1);
}

// Every second frame is broken: dropped and counted, and the stream goes
// on with the next.
class CorruptFramesTest : public GraphTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CorruptFramesTest, BrokenFramesAreDroppedAndCounted) {
  ASSERT_TRUE(Build(std::string("Formats = ") + GetParam() + " 160x120@30\nCorrupt = 2\n"));
  // Drops from earlier tests may already be in this count, so the test compares the difference.
  const std::uint64_t droppedBefore = platform::FaultSeamHits(platform::FaultSeam::kCaptureFrameDropped);
  ASSERT_EQ(control_->Run(), S_OK);
  const std::vector<SeenFrame> frames = collector_->WaitFor(4);
  ASSERT_EQ(control_->Stop(), S_OK);
  ASSERT_GE(frames.size(), 4u);
  for (std::size_t index = 0; index < 4; ++index) {
    // Frames 1, 3 and 5 are lost, so the four received carry counters 0, 2, 4 and 6. That makes
    // three drops at least; more may follow before the stop.
    EXPECT_EQ(frames[index].counter, static_cast<int>(2 * index)) << "frame " << index;
  }
  EXPECT_GE(platform::FaultSeamHits(platform::FaultSeam::kCaptureFrameDropped) - droppedBefore, 3u);
}

INSTANTIATE_TEST_SUITE_P(RawAndCompressed, CorruptFramesTest,
                         ::testing::Values("MJPG", "YUY2", "RGB24", "RGB32"));

TEST_F(FaultsTest, TwoHundredRunStopCyclesLeaveNothingBehind) {
  ASSERT_TRUE(Build("Formats = YUY2 32x24@30\n"));
  for (int cycle = 0; cycle < 200; ++cycle) {
    // No wait for a frame here, so a stop may come while the stream is still starting.
    ASSERT_EQ(control_->Run(), S_OK) << "cycle " << cycle;
    ASSERT_EQ(control_->Stop(), S_OK) << "cycle " << cycle;
  }
  ASSERT_EQ(control_->Run(), S_OK);
  EXPECT_FALSE(collector_->WaitFor(collector_->Frames().size() + 2).empty());
  ASSERT_EQ(control_->Stop(), S_OK);
}

}  // namespace
