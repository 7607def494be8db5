/*
 * Drives the capturer's property calls and device queries against scripted grabbers. Property
 * calls need a running capture and a valid slot, and then hand back the grabber's own result;
 * device queries work without an open capture and share one grabber. Replacing the factory shows
 * how the queries answer when no usable grabber can be had.
 */
#include <gtest/gtest.h>

#include "capture/CaptureTest.h"

namespace capturetest {
namespace {

using PropertiesAndDevices = CaptureTest;

TEST_F(PropertiesAndDevices, PropertiesGoToTheSlotsGrabberWhileCapturing) {
  std::int32_t value = 0;
  std::int32_t flags = 0;
  std::int32_t range[5] = {};
  // Closed, then open but stopped: status 4 as the result.
  EXPECT_EQ(capturer_->GetProperty(0, 0, 10, &value, &flags), 4);
  capturer_->Open(1, 30.0f, 4, 2);
  EXPECT_EQ(capturer_->SetProperty(0, 0, 10, 5, 2), 4);
  ASSERT_FALSE(capturer_->Start());
  // Only slot 0 was opened, so 1 is the first slot out of range.
  EXPECT_EQ(capturer_->SetProperty(1, 0, 10, 5, 2), 2);
  EXPECT_EQ(capturer_->GetLastStatus(), 2);
  EXPECT_EQ(capturer_->SetProperty(-1, 0, 10, 5, 2), 2);

  EXPECT_EQ(capturer_->GetProperty(0, 0, 4100, &value, &flags), 0);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(flags, 1);
  EXPECT_EQ(capturer_->SetProperty(0, 0, 1, 5, 2), 0);
  // A grabber's own failure code comes back unchanged and also becomes the last status.
  script_.propertyResult = -2;
  EXPECT_EQ(
      capturer_->GetPropertyRange(0, 0, 8, &range[0], &range[1], &range[2], &range[3], &range[4]),
      -2);
  EXPECT_EQ(capturer_->GetLastStatus(), -2);
  // Only the three accepted calls are listed: those refused for state or slot never reached the
  // grabber.
  EXPECT_EQ(script_.propertyCalls, (std::vector<std::int32_t>{4100, 1, 8}));
}

TEST_F(PropertiesAndDevices, DeviceQueriesUseOneKeptGrabber) {
  EXPECT_EQ(capturer_->GetDeviceCount(), 2);
  capture::IMultipletCapabilities* capabilities = capturer_->GetDeviceCapabilities(1);
  ASSERT_NE(capabilities, nullptr);
  EXPECT_EQ(capabilities->GetCapabilityCount(0), 2);
  // The capabilities object is the caller's to delete.
  capabilities->Delete();
  EXPECT_EQ(capturer_->GetDeviceCapabilities(2), nullptr);
  EXPECT_EQ(capturer_->ComInitialize(), 0);
  EXPECT_EQ(capturer_->ComUninitialize(), 0);
  // Five queries have run by now, so a grabber made for each and kept would count more than one.
  EXPECT_EQ(script_.liveGrabbers, 1);

  // Something that does not answer as a grabber is let go: -1.
  GrabberScript notAGrabber;
  notAGrabber.answersEnumerator = false;
  capturer_->Close();
  capturer_->SetGrabberFactory(GrabberScript::Make, &notAGrabber);
  EXPECT_EQ(capturer_->GetDeviceCount(), -1);
  EXPECT_EQ(capturer_->ComInitialize(), -1);
  EXPECT_EQ(capturer_->GetDeviceCapabilities(0), nullptr);
  EXPECT_EQ(notAGrabber.liveGrabbers, 0);
}

// Throws an int, which a handler for std::exception would not catch.
capture::IBCommonObj* Throwing(void*) { throw 5; }

TEST_F(PropertiesAndDevices, AFactoryThatThrowsGivesNoDevices) {
  capturer_->SetGrabberFactory(Throwing, nullptr);
  // A throwing factory counts as 0 devices, unlike the -1 for an object that is no grabber. Open
  // does not absorb the exception: it reaches the caller.
  EXPECT_EQ(capturer_->GetDeviceCount(), 0);
  EXPECT_EQ(capturer_->ComUninitialize(), 0);
  EXPECT_THROW(capturer_->Open(1), int);
}

}  // namespace
}  // namespace capturetest
