/*
 * Runs a pattern camera through a real graph once for each subtype and size, and checks what
 * reaches the collector. Each case builds the graph, checks which converter was put in, runs until
 * six frames have been seen and stops. Only then are the frames examined: their counters and start
 * times for order and rate, and the corners of the first one for colour and orientation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/dshow/GraphFixture.h"
#include "sources/synthetic/PatternLayout.h"

namespace {

using platform::dshow::sources::synthetic::Bgr;

struct StreamCase {
  const char* subtype;
  int width;
  int height;
  const wchar_t* converter;  // nullptr: connected directly
  int tolerance;             // per channel, for lossy formats
};

class StreamingTest : public GraphTest, public ::testing::WithParamInterface<StreamCase> {};

void ExpectColour(const Bgr& seen, const Bgr& expected, int tolerance, const char* where) {
  EXPECT_NEAR(seen.blue, expected.blue, tolerance) << where;
  EXPECT_NEAR(seen.green, expected.green, tolerance) << where;
  EXPECT_NEAR(seen.red, expected.red, tolerance) << where;
}

TEST_P(StreamingTest, FramesArriveInOrderAtTheRateWithThePatternReadable) {
  const StreamCase& c = GetParam();
  const std::string format =
      std::string(c.subtype) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) + "@30";
  ASSERT_TRUE(Build("FriendlyName = Pattern\nFormats = " + format + "\nScene = pattern\n"));
  // All three names are tried in each case, so a converter that is not needed fails the test as
  // surely as a missing one.
  for (const wchar_t* converter : {L"YUY2 converter", L"RGB32 converter", L"MJPG converter"}) {
    EXPECT_EQ(HasFilter(converter), c.converter != nullptr && std::wstring(converter) == c.converter)
        << "converter in the graph";
  }

  ASSERT_EQ(control_->Run(), S_OK);
  const std::vector<SeenFrame> frames = collector_->WaitFor(6);
  ASSERT_EQ(control_->Stop(), S_OK);
  // Fatal, because frames.front() below needs at least one frame.
  ASSERT_GE(frames.size(), 6u);

  // In units of 100 ns: 1e7 / 30 is about 333,333 for a frame.
  const double frameTime = 1e7 / 30;
  for (std::size_t index = 0; index < frames.size(); ++index) {
    const SeenFrame& frame = frames[index];
    // The counter read from the picture must equal the position, so a dropped, repeated or swapped
    // frame shows here.
    EXPECT_EQ(frame.counter, static_cast<int>(index)) << "frame " << index;
    // Each start is measured from zero, not from the frame before, so drift cannot build up: frame
    // 3 is due at 1,000,000, give or take about 11,111 (1.1 ms).
    EXPECT_NEAR(static_cast<double>(frame.start), index * frameTime, frameTime / 30) << "frame " << index;
  }
  const SeenFrame& first = frames.front();
  using namespace platform::dshow::sources::synthetic;
  ExpectColour(first.corners[0], kTopLeft, c.tolerance, "top left");
  ExpectColour(first.corners[1], kTopRight, c.tolerance, "top right");
  ExpectColour(first.corners[2], kBottomLeft, c.tolerance, "bottom left");
  ExpectColour(first.corners[3], kBottomRight, c.tolerance, "bottom right");
}

// YUY2 loses colour precision to its video range and shared chroma, MJPG
// to compression.
INSTANTIATE_TEST_SUITE_P(
    EverySubtype, StreamingTest,
    ::testing::Values(StreamCase{"RGB24", 640, 480, nullptr, 0},
                      StreamCase{"RGB24-TOPDOWN", 640, 480, nullptr, 0},
                      StreamCase{"RGB32", 640, 480, L"RGB32 converter", 0},
                      StreamCase{"YUY2", 640, 480, L"YUY2 converter", 4},
                      StreamCase{"MJPG", 640, 480, L"MJPG converter", 12},
                      StreamCase{"RGB24", 1280, 720, nullptr, 0},
                      StreamCase{"RGB24-TOPDOWN", 1280, 720, nullptr, 0},
                      StreamCase{"RGB32", 1280, 720, L"RGB32 converter", 0},
                      StreamCase{"YUY2", 1280, 720, L"YUY2 converter", 4},
                      StreamCase{"MJPG", 1280, 720, L"MJPG converter", 12}),
    [](const ::testing::TestParamInfo<StreamCase>& info) {
      // The width is enough to keep names unique, as each subtype appears once at each width.
      std::string name = std::string(info.param.subtype) + "_" + std::to_string(info.param.width);
      for (char& ch : name) {
        // GoogleTest allows only letters, digits and underscores in a parameter name:
        // RGB24-TOPDOWN at 640 becomes RGB24_TOPDOWN_640.
        if (ch == '-') ch = '_';
      }
      return name;
    });

}  // namespace
