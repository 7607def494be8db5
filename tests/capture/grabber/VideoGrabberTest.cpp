// The grabber against synthetic cameras: the device list and capabilities,
// the format it chooses, exclusive opening, and frames through its graph.
#include <cstdlib>
#include <memory>

#include "capture/grabber/GrabberTest.h"
#include "capturer/CaptureClock.h"

namespace {

using capture::IMultipletCapabilities;

// Capabilities go back to the library through their own Delete, never through operator delete.
// Holding them in a unique_ptr with this deleter also covers a test that an ASSERT leaves early,
// and a null result is simply not deleted.
struct CapabilitiesDeleter {
  void operator()(IMultipletCapabilities* capabilities) const { capabilities->Delete(); }
};
using Capabilities = std::unique_ptr<IMultipletCapabilities, CapabilitiesDeleter>;

TEST_F(GrabberTest, DescribesEachDeviceByNameAndFormats) {
  WriteCamera("a",
              "FriendlyName = Front camera\nFormats = YUY2 640x480@30, RGB24-TOPDOWN 320x240@15\n");
  Grabber grabber;
  ASSERT_NE(grabber.devices, nullptr);
  ASSERT_EQ(grabber.devices->GetDeviceCount(), 1);
  // With one camera the only valid index is 0. Both neighbours give null, so there is no object to
  // Delete.
  EXPECT_EQ(grabber.devices->GetDeviceCapabilities(1), nullptr);
  EXPECT_EQ(grabber.devices->GetDeviceCapabilities(-1), nullptr);
  Capabilities caps(grabber.devices->GetDeviceCapabilities(0));
  ASSERT_NE(caps, nullptr);
  EXPECT_EQ(caps->GetRowCount(), 1);
  char name[64];
  // The returned length counts the terminator: "Front camera" has 12 characters, so 13. The
  // multiplet name below follows the same rule, 16 characters and 17 returned.
  EXPECT_EQ(caps->GetRowNameA(0, name), 13);
  EXPECT_STREQ(name, "Front camera");
  EXPECT_EQ(caps->GetRowNameA(1, name), -1);
  char16_t multiplet[64];
  EXPECT_EQ(caps->GetMultipletNameW(multiplet), 17);
  EXPECT_EQ(std::u16string(multiplet), u"Camera Multiplet");
  ASSERT_EQ(caps->GetCapabilityCount(0), 2);
  EXPECT_FALSE(caps->IsRowInUse(0));

  std::int32_t width = 0, height = 0, bits = 0, planes = 0, compression = 0;
  float rate = 0;
  ASSERT_EQ(caps->GetCapabilitySize(0, 1, &width, &height), 0);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);  // without the sign of a top-down format
  ASSERT_EQ(caps->GetCapabilityRate(0, 1, &rate), 0);
  // DirectShow keeps a rate as a frame period in whole 100 ns units, and 15 frames a second does
  // not divide evenly into them, so the rate read back may differ slightly from 15.
  EXPECT_NEAR(rate, 15.0f, 0.01f);
  ASSERT_EQ(caps->GetCapabilityLayout(0, 0, &bits, &planes, &compression), 0);
  EXPECT_EQ(bits, 16);
  EXPECT_EQ(planes, 1);
  // The code holds its characters lowest byte first: 0x59 'Y', 0x55 'U', 0x59 'Y', 0x32 '2'.
  EXPECT_EQ(compression, 0x32595559);  // YUY2
  // Two formats are listed, so index 2 is the first one past the end. The next check shows that a
  // null output is refused even where row and index are valid.
  EXPECT_EQ(caps->GetCapabilitySize(0, 2, &width, &height), -1);
  EXPECT_EQ(caps->GetCapabilityLayout(0, 0, nullptr, &planes, &compression), -1);
}

// The device is still counted, so a caller has to expect null even for an index below
// GetDeviceCount.
TEST_F(GrabberTest, ADeviceWithoutFriendlyNameHasNoDescription) {
  WriteCamera("a", "Formats = RGB24 640x480@30\n");
  Grabber grabber;
  ASSERT_EQ(grabber.devices->GetDeviceCount(), 1);
  EXPECT_EQ(grabber.devices->GetDeviceCapabilities(0), nullptr);
}

// In the first case 24 bits beat the 16 of YUY2 although YUY2 is listed first. The other two list
// one pair in both orders and RGB24 wins each time, which shows that the position in the list does
// not decide.
TEST_F(GrabberTest, OpenChoosesTheDeepestThenLeastCompressedFormatOfTheSize) {
  const struct Case {
    const char* formats;
    std::int32_t chosen;
  } cases[] = {
      {"YUY2 640x480@30, RGB24 640x480@30", 1},
      {"MJPG 640x480@30, RGB24 640x480@30", 1},
      {"RGB24 640x480@30, MJPG 640x480@30", 0},
  };
  for (const Case& c : cases) {
    WriteCamera("a", std::string("FriendlyName = Cam\nFormats = ") + c.formats + "\n");
    Grabber grabber;
    FrameSink sink;
    ASSERT_EQ(grabber.video->Open(0, 0, 30.0f, 640, 480, &sink), 0) << c.formats;
    // Open returns only a result code, so the chosen format is read back from the capabilities,
    // fetched from the same grabber while it has the device open.
    Capabilities caps(grabber.devices->GetDeviceCapabilities(0));
    ASSERT_NE(caps, nullptr);
    EXPECT_TRUE(caps->IsRowInUse(0)) << c.formats;
    EXPECT_TRUE(caps->IsCurrentCapability(0, c.chosen)) << c.formats;
  }
}

// The first two cases use the same camera: 29.97 is refused for a request of 30 but accepted for
// 29.97. In the last case the request gives a plain height of 480, and it must still match a
// format whose rows run top first.
TEST_F(GrabberTest, OpenFailsUnlessTheDeviceDeliversTheRequest) {
  const struct Case {
    const char* formats;
    float rate;
    std::int32_t width;
    std::int32_t height;
    std::int32_t expected;
  } cases[] = {
      {"RGB24 640x480@29.97", 30.0f, 640, 480, -1},  // rates 0.03 apart
      {"RGB24 640x480@29.97", 29.97f, 640, 480, 0},
      {"RGB24 640x480@30", 30.0f, 1280, 720, -1},        // size not listed
      {"RGB24-TOPDOWN 640x480@30", 30.0f, 640, 480, 0},  // rows top first
  };
  for (const Case& c : cases) {
    WriteCamera("a", std::string("FriendlyName = Cam\nFormats = ") + c.formats + "\n");
    Grabber grabber;
    FrameSink sink;
    EXPECT_EQ(grabber.video->Open(0, 0, c.rate, c.width, c.height, &sink), c.expected)
        << c.formats << " asked " << c.width << "x" << c.height << "@" << c.rate;
  }
  Grabber grabber;
  FrameSink sink;
  // The camera left by the last case could deliver this very request, so only the device index 1,
  // which names no camera, makes the open fail.
  EXPECT_EQ(grabber.video->Open(1, 0, 30.0f, 640, 480, &sink), -1);
}

// The first grabber sits in a unique_ptr so that it can be ended in the middle of the test. Its
// destructor calls Release, and that alone must free the device. The second grabber then opens on
// the same object whose earlier attempt failed.
TEST_F(GrabberTest, ADeviceIsOpenedByOneGrabberAtATime) {
  WriteCamera("a", "FriendlyName = Cam\nFormats = RGB24 640x480@30\n");
  FrameSink sink;
  auto first = std::make_unique<Grabber>();
  ASSERT_EQ(first->video->Open(0, 0, 30.0f, 640, 480, &sink), 0);
  Grabber second;
  EXPECT_EQ(second.video->Open(0, 0, 30.0f, 640, 480, &sink), -1);
  first.reset();
  EXPECT_EQ(second.video->Open(0, 0, 30.0f, 640, 480, &sink), 0);
}

// A row is 320 pixels of 3 bytes, 960 in all and already a multiple of four, so a frame is 960 *
// 240 = 230400 bytes. YUY2 and MJPG arrive converted to bottom-up RGB; only the top-down RGB24
// source keeps its rows top first.
TEST_F(GrabberTest, FramesReachTheSinkAs24BitRgbUntilStop) {
  const struct Case {
    const char* format;
    bool bottomUp;
  } cases[] = {
      {"RGB24 320x240@30", true},
      {"RGB24-TOPDOWN 320x240@30", false},
      {"YUY2 320x240@30", true},
      {"MJPG 320x240@30", true},
  };
  for (const Case& c : cases) {
    WriteCamera("a",
                std::string("FriendlyName = Cam\nScene = pattern\nFormats = ") + c.format + "\n");
    Grabber grabber;
    FrameSink sink;
    ASSERT_EQ(grabber.video->Open(0, 0, 30.0f, 320, 240, &sink), 0) << c.format;
    EXPECT_EQ(grabber.video->Run(), S_OK) << c.format;
    const std::vector<GrabbedFrame> frames = sink.WaitFor(4);
    // Stop comes before the ASSERT on the frame count, so a failed case does not leave the test
    // with the graph still running. WaitFor may return fewer than four frames once its time limit
    // has passed.
    EXPECT_EQ(grabber.video->Stop(), 0);
    // Frames may still arrive between WaitFor and Stop, so the count to hold against is taken only
    // after Stop has returned. It is compared again at the end of the pass.
    const std::size_t stoppedAt = sink.Count();
    ASSERT_GE(frames.size(), 4u) << c.format;
    for (const GrabbedFrame& frame : frames) {
      EXPECT_EQ(frame.format.width, 320);
      EXPECT_EQ(frame.format.height, 240);
      EXPECT_EQ(frame.format.stride, 960);
      EXPECT_EQ(frame.format.bitsPerPixel, 24);
      EXPECT_EQ(frame.format.bottomUp, c.bottomUp ? 1 : 0) << c.format;
      EXPECT_EQ(frame.dataSize, 960 * 240);
      EXPECT_EQ(frame.source.device, 0);
    }
    for (std::size_t i = 1; i < frames.size(); ++i) {
      EXPECT_GT(frames[i].timestamp, frames[i - 1].timestamp);
    }
    EXPECT_EQ(sink.Count(), stoppedAt) << "a frame came after Stop";
  }
}

TEST_F(GrabberTest, FramesAreStampedOnePeriodApart) {
  // On the virtual clock a frame comes only when the test lets its period
  // pass, so each stamp is exactly one period after the one before.
  platform::UseVirtualClock();
  WriteCamera("a", "FriendlyName = Cam\nScene = pattern\nFormats = RGB24 320x240@30\n");
  Grabber grabber;
  FrameSink sink;
  ASSERT_EQ(grabber.video->Open(0, 0, 30.0f, 320, 240, &sink), 0);
  ASSERT_EQ(grabber.video->Run(), S_OK);
  constexpr std::size_t kFrames = 6;
  for (std::size_t frame = 1; frame <= kFrames; ++frame) {
    // The frame is awaited before the clock moves on. Two advances without a wait between them
    // could let two periods pass at once. The first frame needs no advance, so the sixth advance
    // may release a seventh frame, and the checks below therefore read only the first kFrames.
    ASSERT_GE(sink.WaitFor(frame).size(), frame);
    platform::AdvanceClock(std::chrono::nanoseconds(1'000'000'000) / 30);
  }
  EXPECT_EQ(grabber.video->Stop(), 0);
  const std::vector<GrabbedFrame> frames = sink.WaitFor(kFrames);
  // Stamps are in ticks of the performance counter, so a period is the frequency divided by 30.
  // That need not be a whole number, hence the tolerance of one tick.
  const double period = static_cast<double>(capture::PerformanceFrequency()) / 30;
  for (std::size_t frame = 1; frame < kFrames; ++frame) {
    EXPECT_NEAR(static_cast<double>(frames[frame].timestamp - frames[frame - 1].timestamp), period,
                1.0)
        << "frame " << frame;
  }
}

TEST_F(GrabberTest, PropertiesNeedARunningDeviceWithBothInterfaces) {
  WriteCamera("a",
              "FriendlyName = Cam\nFormats = RGB24 320x240@30\nProperties = Gain 0 255 1 64 3\n"
              "Properties = Exposure -11 -2 1 -6 3\n");
  Grabber grabber;
  FrameSink sink;
  std::int32_t value = 77, flags = 77;
  // Before Open there is no running device to ask, and the answer is -1. The same answer returns
  // after Stop at the end of the test.
  EXPECT_EQ(grabber.properties->GetProperty(0, 10, &value, &flags), -1);
  ASSERT_EQ(grabber.video->Open(0, 0, 30.0f, 320, 240, &sink), 0);
  ASSERT_EQ(grabber.video->Run(), S_OK);
  std::int32_t minimum = 0, maximum = 0, step = 0, fallback = 0, caps = 0;
  ASSERT_EQ(
      grabber.properties->GetPropertyRange(0, 10, &minimum, &maximum, &step, &fallback, &caps), 0);
  EXPECT_EQ(grabber.properties->SetProperty(0, 10, maximum, 2), 0);
  ASSERT_EQ(grabber.properties->GetProperty(0, 10, &value, &flags), 0);
  EXPECT_EQ(value, maximum);
  EXPECT_EQ(flags, 2);
  EXPECT_EQ(grabber.properties->SetProperty(0, 4100, -4, 2), 0);  // exposure
  // Out of both ranges: nothing happens.
  value = 77;
  // The result is 0 although nothing was read, so success alone does not show that the outputs
  // were written. The 77 set just before makes that visible.
  EXPECT_EQ(grabber.properties->GetProperty(0, 11, &value, &flags), 0);
  EXPECT_EQ(value, 77);
  // A value beyond the device's range gives -2, distinct from the -1 of a device that is not
  // running.
  EXPECT_EQ(grabber.properties->SetProperty(0, 10, maximum + 1000, 2), -2);
  grabber.video->Stop();
  EXPECT_EQ(grabber.properties->GetProperty(0, 10, &value, &flags), -1);
}

}  // namespace
