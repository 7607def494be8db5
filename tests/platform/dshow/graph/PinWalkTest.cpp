/*
 * Walks the pins of a small capture graph and checks that the visiting, finding and naming helpers
 * agree with one another. SetUp builds a fresh graph for each test, so the disconnections in the
 * second test cannot reach the first. One test compares the walk with a table of pin counts, the
 * other follows a connection from both of its ends and then breaks it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/PinWalk.h"
#include "platform/dshow/GraphFixture.h"

namespace {

using platform::ComRef;
using platform::dshow::ConnectedPin;
using platform::dshow::Faces;
using platform::dshow::FilterOfPin;
using platform::dshow::FindPin;
using platform::dshow::FirstPin;
using platform::dshow::ForEachPin;

class PinWalkTest : public GraphTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Build("Formats = RGB24 64x48@30\n")); }
};

TEST_F(PinWalkTest, EachSideOfAFilterWalksOnlyItsOwnPins) {
  struct Side {
    IBaseFilter* filter;
    PIN_DIRECTION direction;
    std::size_t pins;
  };
  // The camera's source has one output, the collector one pin each way,
  // the null renderer one input.
  const Side sides[] = {
      {source_.get(), PINDIR_OUTPUT, 1},   {source_.get(), PINDIR_INPUT, 0},
      {collector_, PINDIR_INPUT, 1},       {collector_, PINDIR_OUTPUT, 1},
      {renderer_.get(), PINDIR_INPUT, 1},  {renderer_.get(), PINDIR_OUTPUT, 0},
  };
  for (const Side& side : sides) {
    SCOPED_TRACE(testing::Message() << "side " << side.direction << " of " << side.filter);
    std::vector<IPin*> visited;
    ForEachPin(*side.filter, side.direction, [&](IPin& pin) {
      EXPECT_TRUE(Faces(pin, side.direction));
      visited.push_back(&pin);
    });
    EXPECT_EQ(visited.size(), side.pins);
    const ComRef<IPin> first = FirstPin(*side.filter, side.direction);
    // On the two sides without pins, FirstPin must give null, just as the walk visits nothing.
    EXPECT_EQ(first.Get(), visited.empty() ? nullptr : visited.front());
    if (first) {
      EXPECT_EQ(FilterOfPin(*first).Get(), side.filter);
    }
  }
  // Without a direction the walk takes both sides: the collector's 1 input and 1 output make 2.
  std::size_t all = 0;
  ForEachPin(*collector_, [&](IPin&) { ++all; });
  EXPECT_EQ(all, 2u);
}

TEST_F(PinWalkTest, AConnectedPinNamesItsPeerAndAnOpenOneNone) {
  const ComRef<IPin> input = FirstPin(*collector_, PINDIR_INPUT);
  const ComRef<IPin> capture = ConnectedPin(*input);
  ASSERT_TRUE(capture);
  EXPECT_EQ(FilterOfPin(*capture).Get(), source_.get());
  EXPECT_EQ(ConnectedPin(*capture).Get(), input.Get());

  const auto unconnected = [](IPin& pin) { return !ConnectedPin(pin); };
  // The input is still connected here, so the same search that succeeds below must find nothing.
  EXPECT_FALSE(FindPin(*collector_, PINDIR_INPUT, unconnected));
  // IFilterGraph::Disconnect breaks only the end it is given, so both pins have to be
  // disconnected.
  ASSERT_EQ(graph_->Disconnect(capture.Get()), S_OK);
  ASSERT_EQ(graph_->Disconnect(input.Get()), S_OK);
  EXPECT_FALSE(ConnectedPin(*input));
  EXPECT_EQ(FindPin(*collector_, PINDIR_INPUT, unconnected).Get(), input.Get());
}

}  // namespace
