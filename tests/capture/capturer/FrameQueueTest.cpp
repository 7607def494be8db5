#include <gtest/gtest.h>

#include "capturer/CaptureClock.h"
#include "capturer/FrameQueue.h"
#include "frames/FrameImageData.h"
#include "platform/WinSynch.h"
#include "support/ScopedPlatformRoot.h"

namespace {

using capture::FrameImageData;
using capture::FrameQueue;
using capture::IFrameImageData;

class FrameQueueTest : public ::testing::Test {
 protected:
  // A heap frame at `microseconds` on a 1 MHz counter.
  IFrameImageData* FrameAt(std::int64_t microseconds) {
    IFrameImageData* frame = factory_.CreateEmpty();
    frame->SetTimestamp(microseconds);
    frame->SetFrequency(1'000'000);
    return frame;
  }

  testsupport::ScopedPlatformRoot root_;
  FrameImageData factory_;
  FrameQueue queue_;
};

TEST_F(FrameQueueTest, TheThirtyThirdFrameDropsTheOldestUnlessItIsSelected) {
  for (std::int64_t t = 1; t <= 33; ++t) queue_.Push(FrameAt(t * 1000));
  EXPECT_EQ(queue_.Count(), 32);

  // The oldest (2000) selected: a full queue keeps it and grows.
  queue_.Prepare(2000, 500);
  queue_.PickClosestFrame();
  ASSERT_TRUE(queue_.HasFrame());
  queue_.Push(FrameAt(34000));
  EXPECT_EQ(queue_.Count(), 33);

  IFrameImageData* taken = queue_.TakeSelected();
  EXPECT_EQ(taken->GetTimestamp(), 2000);
  taken->ReleaseIfOwned();
  EXPECT_EQ(queue_.Count(), 32);
}

// What a search reports and what a full queue keeps for it are one
// decision: a frame exactly one window from the target is neither reported
// nor held back from the drop; one just inside is both.
TEST_F(FrameQueueTest, AFrameOneWindowAwayIsNeitherReportedNorKept) {
  const struct {
    std::uint64_t distance;
    bool selected;
  } cases[] = {{499, true}, {500, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    FrameQueue queue;
    for (std::int64_t t = 1; t <= 32; ++t) queue.Push(FrameAt(t * 1000));
    // The oldest frame, at 1000, is the closest.
    queue.Prepare(1000 - c.distance, 500);
    queue.PickClosestFrame();
    EXPECT_EQ(queue.HasFrame(), c.selected);
    queue.Push(FrameAt(33000));
    EXPECT_EQ(queue.Count(), c.selected ? 33 : 32);
  }
}

TEST_F(FrameQueueTest, PicksTheClosestFrameWithinTheWindowAndDropsOlderOnTaking) {
  for (const std::int64_t t : {1000, 2000, 3000, 4000}) queue_.Push(FrameAt(t));
  queue_.Prepare(2900, 150);
  queue_.PickClosestFrame();
  EXPECT_EQ(WaitForSingleObject(queue_.MatchEvent(), 0), WAIT_OBJECT_0);
  ASSERT_TRUE(queue_.HasFrame());
  IFrameImageData* taken = queue_.TakeSelected();
  EXPECT_EQ(taken->GetTimestamp(), 3000);
  taken->ReleaseIfOwned();
  // Only the newer frame stays.
  EXPECT_EQ(queue_.Count(), 1);

  // Beyond the window: nothing selected, yet the search is answered.
  queue_.Prepare(9000, 150);
  queue_.PickClosestFrame();
  EXPECT_FALSE(queue_.HasFrame());
  EXPECT_EQ(WaitForSingleObject(queue_.MatchEvent(), 0), WAIT_OBJECT_0);
}

TEST_F(FrameQueueTest, AMarkerFrameIsChosenAtOnce) {
  queue_.Push(FrameAt(1000));
  IFrameImageData* marker = FrameAt(0);
  marker->SetTimestamp(capture::kMarkerTimestamp);
  marker->SetFrequency(capture::kMarkerTimestamp);
  queue_.Push(marker);
  queue_.Push(FrameAt(1000));
  queue_.Prepare(1000, 10);
  queue_.PickClosestFrame();
  ASSERT_TRUE(queue_.HasFrame());
  EXPECT_EQ(queue_.TakeSelected(), marker);
  marker->ReleaseIfOwned();
}

}  // namespace
