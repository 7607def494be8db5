/*
 * Drives one scripted iris camera through the public calls and compares the result codes, the last
 * error and the module callbacks that were logged. The fixture installs the module and its script
 * before the manager is initialised, since the module serves its cameras from that script at that
 * moment. Tests then change the script's result to make the module refuse, and read the call log
 * to see whether the module was asked at all. Capturing needs a callback to be set first, so most
 * tests begin with that step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devices/DevicesTest.h"
#include "IrisCameraRecord.h"
#include "NMemory.h"
#include "NParameters.h"

namespace devicetest {
namespace {

using Strings = std::vector<std::string>;

// Only the address matters: it is the user pointer that tests expect to find unchanged in the
// camera's record.
int callbackData = 0;
NResult N_STDCALL IrisesAcquired(HIrisCamera, void*) { return N_OK; }

class IrisCameraTest : public DevicesTest {
 protected:
  void SetUp() override {
    Install("iris", "ICmm", "ICmmScripted.so");
    Script("iris").cameras = {Camera(u"eyes")};
    ASSERT_EQ(IrisCameraManInitialize(), N_OK);
    ASSERT_EQ(IrisCameraManGetCamera(0, &camera_), N_OK);
    // Drops what initialisation logged, so the lists that tests compare hold only the calls made
    // from here on.
    Host().calls.clear();
  }

  // Reads the handle as the record that modules share with the library, which lets tests check
  // fields that have no public getter.
  IrisCameraRecord& Record() { return *reinterpret_cast<IrisCameraRecord*>(camera_); }

  // A failed ASSERT in a helper returns from the helper alone. The calling test would go on
  // without a callback and fail at its next step.
  void SetCallback() {
    ASSERT_EQ(IrisCameraSetIrisesAcquiredCallback(
                  camera_, reinterpret_cast<void*>(&IrisesAcquired), &callbackData),
              N_OK);
  }

  HIrisCamera camera_ = nullptr;
};

TEST_F(IrisCameraTest, CaptureNeedsACallbackAndStartsOnce) {
  // No callback is set yet, so the start is refused before the module hears of it: the log
  // compared at the end holds a single StartCapturing.
  EXPECT_EQ(IrisCameraStartCapturing(camera_), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION, u"IrisesAcquiredCallback is not set", u"");
  SetCallback();
  EXPECT_EQ(Record().irisesAcquiredParam, &callbackData);
  ASSERT_EQ(IrisCameraStartCapturing(camera_), N_OK);
  EXPECT_EQ(IrisCameraStartCapturing(camera_), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION, u"Device is already capturing", u"");

  // A stop the module refuses keeps the capture going.
  Script("iris").callbackResult = N_E_EXTERNAL;
  // The module's own code comes back to the caller, and the capturing flag is cleared only once a
  // stop has succeeded.
  EXPECT_EQ(IrisCameraStopCapturing(camera_), N_E_EXTERNAL);
  NBool capturing = NFalse;
  ASSERT_EQ(IrisCameraIsCapturing(camera_, &capturing), N_OK);
  EXPECT_TRUE(capturing);
  Script("iris").callbackResult = N_OK;
  ASSERT_EQ(IrisCameraStopCapturing(camera_), N_OK);
  ASSERT_EQ(IrisCameraIsCapturing(camera_, &capturing), N_OK);
  EXPECT_FALSE(capturing);
  EXPECT_EQ(IrisCameraStopCapturing(camera_), N_OK);  // not capturing: the module is not asked
  // The two StopCapturing entries are the refused stop and the accepted one. The second start and
  // the third stop were settled by the library and left no entry.
  EXPECT_EQ(Calls(), (Strings{"SetIrisesAcquiredCallback eyes", "StartCapturing eyes",
                              "StopCapturing eyes", "StopCapturing eyes"}));
}

TEST_F(IrisCameraTest, ARequestHidesTheCallbackFromTheModuleAndPutsItBack) {
  SetCallback();
  int first = 0;
  int second = 0;
  // The same request runs once with the module accepting and once with it refusing, because the
  // callback has to be put back on both paths and the module's result passed on.
  for (const NResult moduleResult : {N_OK, N_E_EXTERNAL}) {
    Host().calls.clear();
    Script("iris").callbackResult = moduleResult;
    EXPECT_EQ(IrisCameraGetImages(camera_, &first, &second), moduleResult);
    // One callback call with both output pointers is expected, even when the module fails: no
    // retry and no separate call for each eye.
    EXPECT_EQ(Calls(), Strings{"GetImages+first+second eyes"});
    EXPECT_EQ(Record().irisesAcquiredCallback, reinterpret_cast<void*>(&IrisesAcquired));
    EXPECT_EQ(Record().irisesAcquiredParam, &callbackData);
  }
}

TEST_F(IrisCameraTest, RequestsWithoutOutputsOrWhileCapturing) {
  SetCallback();
  ASSERT_EQ(IrisCameraStartCapturing(camera_), N_OK);
  Host().calls.clear();
  // With neither output wanted there is nothing to do, and this is settled before the capturing
  // check: the call succeeds in the middle of a capture.
  EXPECT_EQ(IrisCameraGetImages(camera_, nullptr, nullptr), N_OK);
  int first = 0;
  // One output is enough to make it a real request, which a running capture rules out. The empty
  // log below shows that the module saw neither call.
  EXPECT_EQ(IrisCameraGetImages(camera_, &first, nullptr), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION, u"Iris camera is already capturing", u"");
  EXPECT_TRUE(Calls().empty());
}

TEST_F(IrisCameraTest, TheDummyParameterAndTheChecks) {
  NWChar* value = nullptr;
  ASSERT_EQ(NObjectGetParameterW(camera_, IRIS_CAMERA_PARAMETER_DUMMY, &value), N_OK);
  EXPECT_EQ(std::u16string(value), u"Dummy");
  // The value was handed out as a copy that the caller has to release.
  NFree(value);
  const NWChar* text = u"other";
  // While idle the write fails because the parameter is read-only. The same write during a
  // capture, below, gets N_E_INVALID_OPERATION instead, so the capturing check comes first.
  EXPECT_EQ(NObjectSetParameterW(camera_, IRIS_CAMERA_PARAMETER_DUMMY, &text),
            N_E_PARAMETER_READ_ONLY);

  SetCallback();
  ASSERT_EQ(IrisCameraStartCapturing(camera_), N_OK);
  EXPECT_EQ(NObjectSetParameterW(camera_, IRIS_CAMERA_PARAMETER_DUMMY, &text),
            N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION, u"Cannot set parameter while iris camera is capturing",
                    u"");
  // Copying a camera's parameters onto itself is refused as well: the capturing check isn't
  // bypassed when source and target are the same.
  EXPECT_EQ(NObjectCopyParameters(camera_, camera_), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION, u"Cannot copy parameters while iris camera is capturing",
                    u"");
}

// The order matters: the capture ends before its camera is destroyed, and both callbacks run
// before the module is uninitialised and unloaded, while their code is still mapped.
TEST_F(IrisCameraTest, ACapturingIrisCameraIsStoppedThenDestroyed) {
  SetCallback();
  ASSERT_EQ(IrisCameraStartCapturing(camera_), N_OK);
  Host().calls.clear();
  IrisCameraManUninitialize();
  EXPECT_EQ(Calls(), (Strings{"StopCapturing eyes", "Destroy eyes", "Uninitialize iris",
                              "unload iris"}));
}

TEST_F(IrisCameraTest, BadArgumentsGetTheirCodeAndText) {
  // A live handle of another device type, so the type check is tested with a real object rather
  // than a stray pointer.
  HCamera notAnIrisCamera = nullptr;
  Install("good", "Cmm", "CmmGood.so");
  Script("good").cameras = {Camera(u"camera")};
  ASSERT_EQ(CameraManInitialize(), N_OK);
  ASSERT_EQ(CameraManGetCamera(0, &notAnIrisCamera), N_OK);
  HIrisCamera found = nullptr;
  // Each case names the call, its result code and the exact message and parameter name expected in
  // the error record. The calls run later, inside the loop, so the captures by reference see the
  // handles set above.
  struct Case {
    const char* name;
    std::function<NResult()> call;
    NResult code;
    std::u16string message;
    std::u16string paramName;
  } const cases[] = {
      {"null handle", [] { return IrisCameraGetImages(nullptr, nullptr, nullptr); },
       N_E_ARGUMENT_NULL, u"hIrisCamera is NULL", u"hIrisCamera"},
      {"a camera", [&] { return IrisCameraStartCapturing(notAnIrisCamera); }, N_E_ARGUMENT,
       u"hIrisCamera type is not the one that is expected", u"hIrisCamera"},
      {"null flag", [&] { return IrisCameraIsCapturing(camera_, nullptr); }, N_E_ARGUMENT_NULL,
       u"pValue is NULL", u"pValue"},
      {"null handle pointer", [] { return IrisCameraManGetCamera(0, nullptr); },
       N_E_ARGUMENT_NULL, u"pHIrisCamera is NULL", u"pHIrisCamera"},
      {"index past the end", [&] { return IrisCameraManGetCamera(1, &found); },
       N_E_ARGUMENT_OUT_OF_RANGE, u"index is greater than or equal to NList.Count", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.code);
    EXPECT_LAST_ERROR(c.code, c.message, c.paramName);
  }

  EXPECT_EQ(IrisCameraManGetCameraByIdA("eyes", &found), N_OK);
  EXPECT_EQ(found, camera_);
  // Ids are matched by exact case. A miss isn't an error: the call returns N_OK and sets the
  // handle to null, replacing the camera found just before.
  EXPECT_EQ(IrisCameraManGetCameraByIdW(u"Eyes", &found), N_OK);
  EXPECT_EQ(found, nullptr);
  NAChar id[8] = {};
  // The result is the length without the terminator, 4 for "eyes", and the text in the buffer is
  // terminated.
  EXPECT_EQ(IrisCameraGetIdA(camera_, id), 4);
  EXPECT_STREQ(id, "eyes");

  IrisCameraManUninitialize();
  NInt count = 0;
  // After the last uninitialise the manager refuses even a plain count.
  EXPECT_EQ(IrisCameraManGetCameraCount(&count), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION, u"IrisCameraMan is not initialized", u"");
}

}  // namespace
}  // namespace devicetest
