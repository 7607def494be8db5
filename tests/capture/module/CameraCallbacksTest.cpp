// The camera callbacks at module level: run with the test's own core, so the
// module's texts are read from the thread's error record, on a camera record
// the test keeps and a capturer over the grabber double, which records the
// property writes.
#include <string>
#include <vector>

#include "NErrors.h"
#include "NImage.h"
#include "NImageOperations.h"
#include "capture/CaptureTest.h"
#include "module/CameraModuleData.h"

namespace {

using namespace capture::module;

// Plays the part of the camera's host. The record and the module data are plain members, so a test
// can set or read a field directly between callbacks.
class CameraCallbacksTest : public capturetest::CaptureTest {
 public:
  // Links the parts as the callbacks expect them: record to module data, module data back to the
  // camera and on to the capturer. Automatic settings begin switched on, and a test that wants
  // manual ones turns them off before Start.
  CameraCallbacksTest() {
    record_.moduleData = &data_;
    record_.currentFormat = {640, 480, 30.0F};
    data_.capturer = capturer_;
    data_.camera = Camera();
    data_.automaticSettings = 1;
  }
  // A test left early by an ASSERT may still be capturing. It is stopped here, while the record,
  // the module data and the base fixture's capturer still exist.
  ~CameraCallbacksTest() override { Stop(); }

  HNObject Camera() { return reinterpret_cast<HNObject>(&record_); }

  // As SensorHub starts and stops a camera.
  NResult Start() {
    const NResult result = CameraStartCapturingCallback(Camera());
    // The host side keeps this flag, not the callback. After a failed start it stays false, so
    // Stop makes no callback for a capture that never began.
    record_.capturing = NSucceeded(result) ? NTrue : NFalse;
    return result;
  }
  void Stop() {
    if (record_.capturing) CameraStopCapturingCallback(Camera());
    // Clearing the flag makes a second Stop do nothing, which matters because tests call it and
    // the destructor calls it again.
    record_.capturing = NFalse;
  }

  NResult NextFrame(HNImage* image) {
    return CameraGetCurrentFrameCallback(Camera(), image, NImageCreateFromData);
  }

  static std::u16string LastText() {
    NWChar text[256] = {};
    NErrorRecordGetMessageW(NErrorGetLast(), text);
    return text;
  }

  CameraRecord record_{};
  CameraModuleData data_{};
};

TEST_F(CameraCallbacksTest, FailuresCarryTheModulesTexts) {
  const struct Case {
    const char* what;
    void (*arrange)(capturetest::GrabberScript&);
    NResult (*act)(CameraCallbacksTest&);
    NResult code;
    std::u16string text;
  } cases[] = {
      {"open refused", [](capturetest::GrabberScript& script) { script.openResult = -1; },
       [](CameraCallbacksTest& test) { return test.Start(); }, N_E_FAILED, u"Could not create capturer"},
      {"run refused", [](capturetest::GrabberScript& script) { script.failRunDevice = 0; },
       [](CameraCallbacksTest& test) { return test.Start(); }, N_E_FAILED, u"Could not start capturer"},
      {"no frame", [](capturetest::GrabberScript&) {},
       [](CameraCallbacksTest& test) {
         // Start succeeds but no frame is ever pushed, so the call uses up its 100 tries.
         EXPECT_EQ(test.Start(), N_OK);
         HNImage image = nullptr;
         return test.NextFrame(&image);
       },
       N_E_FAILED, u"Failed to retrieve a frame after 100 tries"},
      {"not capturing", [](capturetest::GrabberScript&) {},
       [](CameraCallbacksTest& test) {
         NInt value = 0;
         return CameraGetExposureMaxCallback(&test.data_, &value);
       },
       N_E_INVALID_OPERATION, u"Camera must be capturing in order to perform this operation"},
      {"settings unreadable", [](capturetest::GrabberScript& script) { script.propertyResult = -2; },
       [](CameraCallbacksTest& test) {
         // Capturing starts even though the double refuses property reads. The failure shows only
         // when automatic settings are switched off during capture.
         EXPECT_EQ(test.Start(), N_OK);
         NInt automatic = 0;
         return CameraSetAutomaticSettingsCallback(&test.data_, &automatic);
       },
       N_E_FAILED, u"Could not get quality props"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The script is shared by all cases, so what an earlier one arranged is undone first. A
    // failRunDevice of -1 matches no device, where 0 makes the first one fail.
    script_.openResult = 0;
    script_.failRunDevice = -1;
    script_.propertyResult = 0;
    c.arrange(script_);
    EXPECT_EQ(c.act(*this), c.code);
    EXPECT_NE(LastText().find(c.text), std::u16string::npos);
    // The next case must find the camera stopped; "not capturing" depends on it.
    Stop();
  }
}

using Write = capturetest::GrabberScript::PropertyWrite;

void ExpectWrites(const std::vector<Write>& seen, const std::vector<Write>& expected) {
  // A difference in length ends only this helper, before the loop could index past the shorter
  // list; the calling test goes on.
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t at = 0; at < seen.size(); ++at) {
    EXPECT_EQ(seen[at].property, expected[at].property) << at;
    EXPECT_EQ(seen[at].value, expected[at].value) << at;
    EXPECT_EQ(seen[at].flags, expected[at].flags) << at;
  }
}

TEST_F(CameraCallbacksTest, ManualSettingsAreWrittenAtStartAndSetGainKeepsTheDevicesMode) {
  // Outside capture the switch is only stored.
  NInt manual = 0;
  ASSERT_EQ(CameraSetAutomaticSettingsCallback(&data_, &manual), N_OK);
  EXPECT_TRUE(script_.propertyWrites.empty());
  // The double reports every property as 7, automatic.
  ASSERT_EQ(Start(), N_OK);
  // Each write is property, value, flags. The values are the 7 the device reports, written back
  // unchanged, while the flags turn from 1, automatic, to 2, manual. The order of the four is part
  // of the check.
  ExpectWrites(script_.propertyWrites, {{10, 7, 2}, {1, 7, 2}, {4100, 7, 2}, {8, 7, 2}});
  script_.propertyWrites.clear();
  NInt gain = 90;
  ASSERT_EQ(CameraSetGainCallback(&data_, &gain), N_OK);
  // Setting the gain first reads the property and reuses its flags. The double still reports
  // automatic, so 90 goes out with 1.
  ExpectWrites(script_.propertyWrites, {{10, 90, 1}});
}

// A getter returns N_OK even when the device could not be read, and only the untouched 77 gives
// that away. With no mode to read, the setter cannot keep it and writes flags 2 instead of the 1
// seen for the gain above.
TEST_F(CameraCallbacksTest, AFailedReadLeavesTheValueAndSettersWriteManual) {
  ASSERT_EQ(Start(), N_OK);
  script_.propertyResult = -2;
  script_.propertyWrites.clear();
  for (auto* getter : {CameraGetGainCallback, CameraGetGainMinCallback, CameraGetGainMaxCallback,
                       CameraGetExposureCallback, CameraGetExposureMinCallback,
                       CameraGetExposureMaxCallback}) {
    NInt value = 77;
    EXPECT_EQ(getter(&data_, &value), N_OK);
    EXPECT_EQ(value, 77);
  }
  NInt exposure = -5;
  ASSERT_EQ(CameraSetExposureCallback(&data_, &exposure), N_OK);
  ExpectWrites(script_.propertyWrites, {{4100, -5, 2}});
}

TEST_F(CameraCallbacksTest, AShortFrameIsAnErrorAndItsSetIsLetGo) {
  ASSERT_EQ(Start(), N_OK);
  // One missing byte is enough to refuse the frame. The image handle stays null, so the caller has
  // nothing to free.
  script_.missingBytes = 1;
  script_.PushAged(0, 0);
  HNImage image = nullptr;
  EXPECT_EQ(NextFrame(&image), N_E_FAILED);
  EXPECT_NE(LastText().find(u"Some fatal error retrieving captured frame"), std::u16string::npos);
  EXPECT_EQ(image, nullptr);
  // The set was released: the next whole frame is handed out.
  script_.missingBytes = 0;
  script_.PushAged(0, 0);
  ASSERT_EQ(NextFrame(&image), N_OK);
  NUInt width = 0;
  NImageGetWidth(image, &width);
  EXPECT_EQ(width, 640u);
  // An image handed out belongs to the caller, who frees it.
  NObjectFree(image);
}

}  // namespace
