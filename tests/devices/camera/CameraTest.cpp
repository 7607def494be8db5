/*
 * Drives the camera interface end to end against two scripted modules, one with its callbacks and
 * one without. The fixture copies both into the test's own folder, writes their scripts, starts
 * the manager and looks up a camera from each. A test then acts through the handles and checks the
 * result code, the recorded last error and the list of calls that the modules log in the shared
 * host. That list tells whether the library answered by itself or asked the module. Setting
 * callbackResult in a script makes the module's callbacks fail until it is set back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "devices/DevicesTest.h"
#include "NImage.h"
#include "NImageOperations.h"
#include "NMemory.h"
#include "NParameters.h"

namespace devicetest {
namespace {

using Strings = std::vector<std::string>;

// One scripted camera "cam" of the good module, initialised.
class CameraTest : public DevicesTest {
 protected:
  // Modules and scripts are in place before CameraManInitialize, because the lookups right after
  // it expect the cameras to exist. The call list is cleared last, so a test compares only the
  // calls it caused itself.
  void SetUp() override {
    Install("good", "Cmm", "CmmGood.so");
    Install("bare", "Cmm", "CmmBare.so");
    CameraScript camera = Camera(u"cam");
    // The scripted numbers all differ, so a read that returns the wrong field cannot pass by
    // chance. The six pixels of the 3 by 2 frame differ too, which gives each mirror setting its
    // own pixel order.
    camera.gain = 7;
    camera.gainMin = 1;
    camera.gainMax = 99;
    camera.exposure = 40;
    camera.frameWidth = 3;
    camera.frameHeight = 2;
    camera.frame = {1, 2, 3, 4, 5, 6};
    // Together with the bare module's camera this makes three cameras, so index 3 is the first one
    // out of range in the bad argument cases.
    Script("good").cameras = {camera, Camera(u"other")};
    Script("bare").cameras = {Camera(u"bare")};
    ASSERT_EQ(CameraManInitialize(), N_OK);
    ASSERT_EQ(CameraManGetCameraByIdW(u"cam", &camera_), N_OK);
    ASSERT_NE(camera_, nullptr);
    ASSERT_EQ(CameraManGetCameraByIdW(u"bare", &bare_), N_OK);
    ASSERT_NE(bare_, nullptr);
    Host().calls.clear();
  }

  // Both handles belong to the manager; the tests never have to release them.
  HCamera camera_ = nullptr;
  HCamera bare_ = nullptr;
};

// A null buffer asks only for the number of formats, here the five that Camera() scripts. The
// buffer has a sixth entry filled with 0xA5 to show a write past the fifth.
TEST_F(CameraTest, VideoFormatsAreQueriedThenCopied) {
  EXPECT_EQ(CameraGetVideoFormats(camera_, nullptr), 5);
  VideoFormat formats[6];
  std::memset(formats, 0xA5, sizeof formats);
  EXPECT_EQ(CameraGetVideoFormats(camera_, formats), 5);
  EXPECT_EQ(formats[4].width, 1920);
  EXPECT_EQ(formats[4].frameRate, 25.0F);
  const std::vector<std::uint8_t> untouched(sizeof(VideoFormat), 0xA5);
  EXPECT_EQ(std::memcmp(&formats[5], untouched.data(), sizeof(VideoFormat)), 0);  // 60 bytes only

  VideoFormat current{};
  ASSERT_EQ(CameraGetVideoFormat(camera_, &current), N_OK);
  EXPECT_EQ(current.width, 640);
  // One entry only: listing the formats twice added no module call, while reading the current
  // format did.
  EXPECT_EQ(Calls(), Strings{"GetVideoFormat cam"});
}

// Covers which formats are accepted, when the module is asked and which check answers first.
TEST_F(CameraTest, SettingAVideoFormat) {
  VideoFormat almost = {640, 480, 0.0F};
  const float rate = 15.0F;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &rate, sizeof bits);
  // Flipping the lowest bit of 15.0F gives the next float, about 15.000001. The refusal shows that
  // rates are compared exactly, although 640 by 480 at 15 is in the list.
  bits ^= 1;  // the frame rate's last bit
  std::memcpy(&almost.frameRate, &bits, sizeof bits);
  EXPECT_EQ(CameraSetVideoFormat(camera_, &almost), N_E_NOT_SUPPORTED);
  EXPECT_LAST_ERROR(N_E_NOT_SUPPORTED,
                    u"Selecting a video format that is not present in available video formats "
                    u"is not supported",
                    u"");

  // The first scripted format, which Camera() also makes the current one.
  const VideoFormat same = {640, 480, 30.0F};
  EXPECT_EQ(CameraSetVideoFormat(camera_, &same), N_OK);
  EXPECT_TRUE(Calls().empty());  // the current format again: the module is not asked

  const VideoFormat wide = {1280, 720, 30.0F};
  EXPECT_EQ(CameraSetVideoFormat(camera_, &wide), N_OK);
  EXPECT_EQ(Calls(), Strings{"SetVideoFormat cam"});

  // The module's failure is returned; the new format stays stored.
  Script("good").callbackResult = N_E_EXTERNAL;
  const VideoFormat small = {320, 240, 30.0F};
  EXPECT_EQ(CameraSetVideoFormat(camera_, &small), N_E_EXTERNAL);
  // Set back before the read, since reading the format goes through the module as well.
  Script("good").callbackResult = N_OK;
  VideoFormat current{};
  ASSERT_EQ(CameraGetVideoFormat(camera_, &current), N_OK);
  EXPECT_EQ(current.width, 320);

  ASSERT_EQ(CameraStartCapturing(camera_), N_OK);
  // This format was accepted earlier, so only the running capture can be the reason for the
  // refusal.
  EXPECT_EQ(CameraSetVideoFormat(camera_, &wide), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION, u"Cannot change camera video format while capturing",
                    u"");
  // The camera is still capturing here, so the null check comes before the capturing check.
  EXPECT_EQ(CameraSetVideoFormat(camera_, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pVideoFormat is NULL", u"pVideoFormat");
}

// Follows the capturing flag through a stop while idle, a failed start, a good start, a refused
// second start and a failed stop.
TEST_F(CameraTest, CaptureStartsAndStopsThroughTheModule) {
  EXPECT_EQ(CameraStopCapturing(camera_), N_OK);
  EXPECT_TRUE(Calls().empty());  // not capturing: the module is not asked
  HNImage image = nullptr;
  EXPECT_EQ(CameraGetCurrentFrame(camera_, &image), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION, u"Capturing is not started", u"");

  Script("good").callbackResult = N_E_EXTERNAL;
  EXPECT_EQ(CameraStartCapturing(camera_), N_E_EXTERNAL);
  EXPECT_EQ(testsupport::LastCode(), N_E_EXTERNAL);  // recorded though the module recorded nothing
  // Starts as true so that the false below must have been written by the call.
  NBool capturing = NTrue;
  ASSERT_EQ(CameraIsCapturing(camera_, &capturing), N_OK);
  EXPECT_FALSE(capturing);

  Script("good").callbackResult = N_OK;
  ASSERT_EQ(CameraStartCapturing(camera_), N_OK);
  EXPECT_EQ(CameraStartCapturing(camera_), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION,
                    u"Attempted to execute operation that is not valid for the object", u"");
  // A failing stop still leaves the camera stopped.
  Script("good").callbackResult = N_E_EXTERNAL;
  EXPECT_EQ(CameraStopCapturing(camera_), N_E_EXTERNAL);
  ASSERT_EQ(CameraIsCapturing(camera_, &capturing), N_OK);
  EXPECT_FALSE(capturing);
  // Two starts for three attempts after the idle stop: the failed one and the good one. The start
  // refused while capturing did not reach the module.
  EXPECT_EQ(Calls(), (Strings{"StartCapturing cam", "StartCapturing cam", "StopCapturing cam"}));
}

// The source rows are 1 2 3 and 4 5 6. The horizontal flag reverses each row, giving 3 2 1 and 6 5
// 4; the vertical flag then swaps the rows, giving 6 5 4 and 3 2 1.
TEST_F(CameraTest, FramesAreMirroredLeftRightThenTopBottom) {
  struct Case {
    NBool horizontal;
    NBool vertical;
    std::vector<std::uint8_t> pixels;
  } const cases[] = {
      {NFalse, NFalse, {1, 2, 3, 4, 5, 6}},
      {NTrue, NFalse, {3, 2, 1, 6, 5, 4}},
      {NFalse, NTrue, {4, 5, 6, 1, 2, 3}},
      {NTrue, NTrue, {6, 5, 4, 3, 2, 1}},  // a half turn
  };
  ASSERT_EQ(CameraStartCapturing(camera_), N_OK);
  for (const Case& c : cases) {
    // Both flags are set on each pass, so nothing carries over from the case before. Capturing
    // goes on meanwhile, and each new frame follows the flags as they stand.
    ASSERT_EQ(NObjectSetParameterW(camera_, CAMERA_PARAMETER_MIRROR_HORIZONTAL, &c.horizontal),
              N_OK);
    ASSERT_EQ(NObjectSetParameterW(camera_, CAMERA_PARAMETER_MIRROR_VERTICAL, &c.vertical), N_OK);
    HNImage image = nullptr;
    ASSERT_EQ(CameraGetCurrentFrame(camera_, &image), N_OK);
    ASSERT_NE(image, nullptr);
    void* pixels = nullptr;
    NUInt stride = 0;
    ASSERT_EQ(NImageGetPixels(image, &pixels), N_OK);
    ASSERT_EQ(NImageGetStride(image, &stride), N_OK);
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < 2; ++y) {
      // Rows are found by the stride and cut to three pixels, since a row in memory may be longer
      // than the image is wide.
      const auto* row = static_cast<const std::uint8_t*>(pixels) + y * stride;
      rows.insert(rows.end(), row, row + 3);
    }
    EXPECT_EQ(rows, c.pixels) << c.horizontal << c.vertical;
    // Each fetched frame belongs to the caller, so it is released once per pass.
    NObjectFree(image);
  }
}

// The values read here are the ones SetUp scripted, apart from the drop frames flag, which starts
// as true without being scripted.
TEST_F(CameraTest, ParametersLiveInTheRecordOrInTheModule) {
  NBool dropFrames = NFalse;
  ASSERT_EQ(NObjectGetParameterW(camera_, CAMERA_PARAMETER_VIDEO_DROP_FRAMES, &dropFrames), N_OK);
  EXPECT_TRUE(dropFrames);
  struct Case {
    NInt id;
    NInt value;
  } const reads[] = {
      {CAMERA_PARAMETER_GAIN, 7},
      {CAMERA_PARAMETER_GAIN_MIN, 1},
      {CAMERA_PARAMETER_GAIN_MAX, 99},
      {CAMERA_PARAMETER_EXPOSURE, 40},
  };
  for (const Case& c : reads) {
    // No scripted value is -1, so a read that succeeds without writing is noticed.
    NInt value = -1;
    ASSERT_EQ(NObjectGetParameterW(camera_, c.id, &value), N_OK) << c.id;
    EXPECT_EQ(value, c.value) << c.id;
  }
  const NInt gain = 12;
  ASSERT_EQ(NObjectSetParameterW(camera_, CAMERA_PARAMETER_GAIN, &gain), N_OK);
  // The limits can be read but not set, even on a module that has the callbacks.
  EXPECT_EQ(NObjectSetParameterW(camera_, CAMERA_PARAMETER_GAIN_MIN, &gain),
            N_E_PARAMETER_READ_ONLY);
  NInt value = 0;
  ASSERT_EQ(NObjectGetParameterW(camera_, CAMERA_PARAMETER_GAIN, &value), N_OK);
  EXPECT_EQ(value, 12);

  // A module without the callbacks.
  EXPECT_EQ(NObjectGetParameterW(bare_, CAMERA_PARAMETER_GAIN, &value), N_E_NOT_IMPLEMENTED);
  EXPECT_EQ(NObjectSetParameterW(bare_, CAMERA_PARAMETER_EXPOSURE, &gain), N_E_NOT_IMPLEMENTED);
}

// Every id of Camera.h with what the header says of it: the value's type
// and, for the values the record keeps, the default a camera starts with
// (the module's values start as the module says).
TEST_F(CameraTest, EachParameterHasTheTypeAndDefaultItsHeaderGives) {
  enum class Kind { kBool, kInt, kString };
  struct Row {
    NInt id;
    Kind kind;
    bool readOnly;
    // For the record's values.
    std::optional<NInt> recordDefault;
  };
  const Row rows[] = {
      {CAMERA_PARAMETER_MIRROR_HORIZONTAL, Kind::kBool, false, 0},
      {CAMERA_PARAMETER_MIRROR_VERTICAL, Kind::kBool, false, 0},
      {CAMERA_PARAMETER_AUTOMATIC_SETTINGS, Kind::kBool, false, std::nullopt},
      {CAMERA_PARAMETER_GAIN, Kind::kInt, false, std::nullopt},
      {CAMERA_PARAMETER_GAIN_MIN, Kind::kInt, true, std::nullopt},
      {CAMERA_PARAMETER_GAIN_MAX, Kind::kInt, true, std::nullopt},
      {CAMERA_PARAMETER_EXPOSURE, Kind::kInt, false, std::nullopt},
      {CAMERA_PARAMETER_EXPOSURE_MIN, Kind::kInt, true, std::nullopt},
      {CAMERA_PARAMETER_EXPOSURE_MAX, Kind::kInt, true, std::nullopt},
      {CAMERA_PARAMETER_IP_USER_NAME, Kind::kString, false, std::nullopt},
      {CAMERA_PARAMETER_IP_PASSWORD, Kind::kString, false, std::nullopt},
      {CAMERA_PARAMETER_IP_CHANNEL_ID, Kind::kString, false, std::nullopt},
      {CAMERA_PARAMETER_IP_CHANNEL_NAME, Kind::kString, false, std::nullopt},
      {CAMERA_PARAMETER_VIDEO_FILE_NAME, Kind::kString, false, std::nullopt},
      {CAMERA_PARAMETER_VIDEO_DROP_FRAMES, Kind::kBool, false, 1},
  };
  const NParameterDescriptor& root = *CameraTypeOf()->parameters->root;
  // With the lookup of each row below, equal counts mean that the table and the library list the
  // same ids. A parameter added to the library needs a row here.
  ASSERT_EQ(root.childCount, static_cast<NInt>(std::size(rows))) << "an id the header lacks";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    const NParameterDescriptor* found = std::find_if(
        root.children, root.children + root.childCount,
        [&row](const NParameterDescriptor& child) { return child.id == row.id; });
    ASSERT_NE(found, root.children + root.childCount);
    // The value type can carry other bits besides the type code, so they are masked off before
    // comparing.
    const NUInt type = found->valueType & N_VALUE_TYPE_CODE_MASK;
    switch (row.kind) {
      case Kind::kBool:
        EXPECT_EQ(type, static_cast<NUInt>(N_VALUE_TYPE_BOOL));
        break;
      case Kind::kInt:
        // Four bytes, as the module's callbacks take them.
        EXPECT_TRUE(type == N_VALUE_TYPE_INT32 || type == N_VALUE_TYPE_UINT32) << type;
        break;
      case Kind::kString: {
        EXPECT_EQ(type, static_cast<NUInt>(N_VALUE_TYPE_STRING));
        // A non-null start value, never dereferenced, so that the null expected below must come
        // from the call.
        NWChar* text = reinterpret_cast<NWChar*>(1);
        ASSERT_EQ(NObjectGetParameterW(camera_, row.id, &text), N_OK);
        EXPECT_EQ(text, nullptr) << "a string starts unset";
        NFree(text);
        break;
      }
    }
    EXPECT_EQ(found->isReadOnly != NFalse, row.readOnly);
    // Asks whether a default is given, not whether it is nonzero, so a default of 0 is checked
    // too.
    if (row.recordDefault) {
      NBool value = -1;
      ASSERT_EQ(NObjectGetParameterW(camera_, row.id, &value), N_OK);
      EXPECT_EQ(value, *row.recordDefault);
    }
  }
}

// A change refused during capture must not reach the module. Gain goes through to it, while the
// mirror flag is accepted without a module call.
TEST_F(CameraTest, WhileCapturingOnlyFiveParametersMayChange) {
  ASSERT_EQ(CameraStartCapturing(camera_), N_OK);
  Host().calls.clear();
  const NWChar* user = u"operator";
  // A string parameter is passed as the address of the text pointer, not as the text itself.
  EXPECT_EQ(NObjectSetParameterW(camera_, CAMERA_PARAMETER_IP_USER_NAME, &user),
            N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION, u"Cannot set parameter while camera is capturing",
                    u"");
  const NBool on = NTrue;
  EXPECT_EQ(NObjectSetParameterW(camera_, CAMERA_PARAMETER_VIDEO_DROP_FRAMES, &on),
            N_E_INVALID_OPERATION);
  const NInt gain = 3;
  EXPECT_EQ(NObjectSetParameterW(camera_, CAMERA_PARAMETER_GAIN, &gain), N_OK);
  EXPECT_EQ(NObjectSetParameterW(camera_, CAMERA_PARAMETER_MIRROR_VERTICAL, &on), N_OK);
  EXPECT_EQ(Calls(), Strings{"SetGain cam"});
}

// Each value is first moved away from its default, and before the start, because the user name and
// the drop frames flag are refused during capture. The reset alone must then stop the camera,
// which the logged StopCapturing shows.
TEST_F(CameraTest, ResetStopsAndClearsTheRecordValues) {
  const NWChar* user = u"operator";
  const NBool on = NTrue;
  const NBool off = NFalse;
  ASSERT_EQ(NObjectSetParameterW(camera_, CAMERA_PARAMETER_IP_USER_NAME, &user), N_OK);
  ASSERT_EQ(NObjectSetParameterW(camera_, CAMERA_PARAMETER_MIRROR_HORIZONTAL, &on), N_OK);
  ASSERT_EQ(NObjectSetParameterW(camera_, CAMERA_PARAMETER_VIDEO_DROP_FRAMES, &off), N_OK);
  ASSERT_EQ(CameraStartCapturing(camera_), N_OK);
  ASSERT_EQ(NObjectReset(camera_), N_OK);

  NBool capturing = NTrue;
  ASSERT_EQ(CameraIsCapturing(camera_, &capturing), N_OK);
  EXPECT_FALSE(capturing);
  NWChar* text = nullptr;
  ASSERT_EQ(NObjectGetParameterW(camera_, CAMERA_PARAMETER_IP_USER_NAME, &text), N_OK);
  EXPECT_EQ(text, nullptr);
  NBool value = NTrue;
  ASSERT_EQ(NObjectGetParameterW(camera_, CAMERA_PARAMETER_MIRROR_HORIZONTAL, &value), N_OK);
  EXPECT_FALSE(value);
  ASSERT_EQ(NObjectGetParameterW(camera_, CAMERA_PARAMETER_VIDEO_DROP_FRAMES, &value), N_OK);
  EXPECT_TRUE(value);
  EXPECT_EQ(Calls(), (Strings{"StartCapturing cam", "StopCapturing cam"}));
}

TEST_F(CameraTest, CopyingGoesThroughTheModulesInOrder) {
  HCamera other = nullptr;
  ASSERT_EQ(CameraManGetCameraByIdW(u"other", &other), N_OK);
  Host().calls.clear();
  // The target comes first and the source second. Each value is read from the source and set on
  // the target before the next one is read.
  ASSERT_EQ(NObjectCopyParameters(other, camera_), N_OK);
  EXPECT_EQ(Calls(), (Strings{"GetAutomaticSettings cam", "SetAutomaticSettings other",
                              "GetGain cam", "SetGain other", "GetExposure cam",
                              "SetExposure other"}));
  NInt gain = 0;
  ASSERT_EQ(NObjectGetParameterW(other, CAMERA_PARAMETER_GAIN, &gain), N_OK);
  EXPECT_EQ(gain, 7);

  EXPECT_EQ(NObjectCopyParameters(bare_, camera_), N_E_NOT_IMPLEMENTED);
  // Here the target is the one capturing; the source is idle.
  ASSERT_EQ(CameraStartCapturing(other), N_OK);
  EXPECT_EQ(NObjectCopyParameters(other, camera_), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION, u"Cannot copy parameters while camera is capturing",
                    u"");
}

// The missing callback is reported before the capturing state is looked at: stopping an idle
// camera succeeds on the good module but not here.
TEST_F(CameraTest, AModuleWithoutCallbacksIsNotImplemented) {
  HNImage image = nullptr;
  EXPECT_EQ(CameraStartCapturing(bare_), N_E_NOT_IMPLEMENTED);
  EXPECT_EQ(CameraStopCapturing(bare_), N_E_NOT_IMPLEMENTED);
  EXPECT_EQ(CameraGetCurrentFrame(bare_, &image), N_E_NOT_IMPLEMENTED);
  EXPECT_EQ(image, nullptr);
}

// Freeing the handle leaves the camera alive and usable, as its id can still be read.
TEST_F(CameraTest, ACallerCannotFreeACamera) {
  NObjectFree(camera_);
  EXPECT_TRUE(Calls().empty());  // no Destroy
  EXPECT_EQ(CameraGetIdW(camera_, nullptr), 3);
}

// The returned length leaves out the terminator: 3 for "cam", which needs a buffer of 4.
TEST_F(CameraTest, IdsAndLookups) {
  EXPECT_EQ(CameraGetIdW(camera_, nullptr), 3);
  NAChar narrow[4] = {};
  EXPECT_EQ(CameraGetIdA(camera_, narrow), 3);
  EXPECT_STREQ(narrow, "cam");

  // Ids match by exact case. An unknown or null id is no error: the call succeeds and overwrites
  // the handle with null.
  struct Case {
    const NWChar* id;
    HCamera expected;
  } const cases[] = {{u"cam", camera_}, {u"CAM", nullptr}, {u"nobody", nullptr}, {nullptr, nullptr}};
  for (const Case& c : cases) {
    HCamera found = camera_;
    EXPECT_EQ(CameraManGetCameraByIdW(c.id, &found), N_OK);
    EXPECT_EQ(found, c.expected);
  }
  HCamera found = nullptr;
  EXPECT_EQ(CameraManGetCameraByIdA("other", &found), N_OK);
  EXPECT_NE(found, nullptr);
  EXPECT_NE(found, camera_);
}

TEST_F(CameraTest, BadArgumentsGetTheirCodeAndText) {
  // An object of another type.
  const std::uint8_t pixel = 0;
  // A valid object that is not a camera. The cases capture it by reference, so it is freed only
  // after the loop.
  HNImage image = nullptr;
  ASSERT_EQ(NImageCreateFromData(0x301001, 1, 1, 1, 500.0F, 500.0F, 1, &pixel, &image), N_OK);
  HCamera camera = nullptr;
  struct Case {
    const char* name;
    std::function<NResult()> call;
    NResult code;
    std::u16string message;
    std::u16string paramName;
  } const cases[] = {
      {"null handle", [] { return CameraStartCapturing(nullptr); }, N_E_ARGUMENT_NULL,
       u"hCamera is NULL", u"hCamera"},
      {"other type", [&] { return CameraGetIdW(image, nullptr); }, N_E_ARGUMENT,
       u"hCamera type is not the one that is expected", u"hCamera"},
      {"null count", [] { return CameraManGetCameraCount(nullptr); }, N_E_ARGUMENT_NULL,
       u"pValue is NULL", u"pValue"},
      {"null camera", [] { return CameraManGetCamera(0, nullptr); }, N_E_ARGUMENT_NULL,
       u"pHCamera is NULL", u"pHCamera"},
      {"null camera by id", [] { return CameraManGetCameraByIdW(u"cam", nullptr); },
       N_E_ARGUMENT_NULL, u"pHCamera is NULL", u"pHCamera"},
      {"negative index", [&] { return CameraManGetCamera(-1, &camera); },
       N_E_ARGUMENT_OUT_OF_RANGE, u"index is less than zero", u"index"},
      {"index at the count", [&] { return CameraManGetCamera(3, &camera); },
       N_E_ARGUMENT_OUT_OF_RANGE, u"index is greater than or equal to NList.Count", u""},
      {"null frame", [&] { return CameraGetCurrentFrame(camera_, nullptr); }, N_E_ARGUMENT_NULL,
       u"pHImage is NULL", u"pHImage"},
      {"null flag", [&] { return CameraIsCapturing(camera_, nullptr); }, N_E_ARGUMENT_NULL,
       u"pValue is NULL", u"pValue"},
      {"null format", [&] { return CameraGetVideoFormat(camera_, nullptr); }, N_E_ARGUMENT_NULL,
       u"pVideoFormat is NULL", u"pVideoFormat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.code);
    // Checked right after the call, before another library call can record its own error.
    EXPECT_LAST_ERROR(c.code, c.message, c.paramName);
  }
  NObjectFree(image);

  // Comes last because the other cases need the manager running. The fixture's own cleanup loop
  // then ends at once, as the count call no longer succeeds.
  CameraManUninitialize();
  NInt count = 0;
  EXPECT_EQ(CameraManGetCameraCount(&count), N_E_INVALID_OPERATION);
  EXPECT_LAST_ERROR(N_E_INVALID_OPERATION, u"CameraMan is not initialized", u"");
  EXPECT_EQ(CameraManGetCamera(0, &camera), N_E_INVALID_OPERATION);
}

}  // namespace
}  // namespace devicetest
