// The fixture of the capture library's tests: a platform root of its own
// (its kernel objects' namespace), the virtual clock unless a test picks
// another, and a capturer whose grabbers come from the test's script.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "capture/FakeGrabber.h"
#include "capture/CaptureObjects.h"
#include "capture/ICapturer2.h"
#include "platform/Clock.h"
#include "support/ScopedPlatformRoot.h"

namespace capturetest {

class CaptureTest : public ::testing::Test {
 protected:
  CaptureTest() {
    platform::UseVirtualClock();
    object_ = capture::CreateCaptureObject("Capturer2");
    capturer_ = static_cast<capture::ICapturer2*>(object_->GetInterface("ICapturer2"));
    capturer_->SetGrabberFactory(GrabberScript::Make, &script_);
  }
  ~CaptureTest() override {
    if (object_ != nullptr) object_->Release();
    platform::UseRealClock();
  }

  // Opens `slots` devices from 0 at the rate with 4 x 2 frames and starts.
  void OpenAndStart(std::int32_t slots, float rate) {
    capturer_->Open(slots, rate, 4, 2);
    ASSERT_FALSE(capturer_->Start());
  }

  testsupport::ScopedPlatformRoot root_;
  GrabberScript script_;
  capture::IBCommonObj* object_ = nullptr;
  capture::ICapturer2* capturer_ = nullptr;
};

}  // namespace capturetest
