/*
 * Enumerates video input devices from camera files that the tests write, and checks which files
 * become devices, in what order and under what name. A refused file gives no device but a line of
 * debug output with its name and the number of the offending line, so the tests create their
 * DiagnosticCapture before they enumerate. FriendlyName reads a name through the moniker's
 * property bag; binding the moniker to its filter is a separate step that can fail on its own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/dshow/DShowTest.h"
#include "platform/OleAuto.h"
#include "support/DiagnosticCapture.h"
#include "support/SharedData.h"

namespace {

class EnumerationTest : public DShowTest {
 protected:
  // Whether a line of the debug output holds the text.
  static bool Mentioned(const testsupport::DiagnosticCapture& diagnostics, const std::string& text) {
    for (const std::string& line : diagnostics.debugOutput) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // The device's "FriendlyName", or the result of reading it.
  std::wstring FriendlyName(IMoniker* moniker, HRESULT& result) {
    IPropertyBag* bag = nullptr;
    // result first takes the outcome of the bind and, if that succeeds, the outcome of the read,
    // so a caller sees whichever failed.
    result = moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag));
    if (FAILED(result)) return {};
    VARIANT value;
    VariantInit(&value);
    result = bag->Read(L"FriendlyName", &value, nullptr);
    bag->Release();
    // bstrVal is a string only when the type is VT_BSTR, so the type is checked first. The name is
    // copied before VariantClear frees the string.
    std::wstring name = value.vt == VT_BSTR ? value.bstrVal : L"";
    VariantClear(&value);
    return name;
  }
};

TEST_F(EnumerationTest, CamerasComeInFileNameOrderAndBadFilesAreLeftOutWithTheirLine) {
  testsupport::DiagnosticCapture diagnostics;
  // b-second is written before a-first, so that the order of writing cannot pass for the order of
  // names.
  WriteCamera("b-second", "FriendlyName = Second\nFormats = RGB24 64x48@30\n");
  WriteCamera("a-first", "FriendlyName = First camera\nFormats = YUY2 64x48@30\n");
  WriteCamera("c-unknown-key", "FriendlyName = C\nFormats = RGB24 64x48@30\nZoomLevel = 3\n");
  WriteCamera("d-bad-format", "Formats = NV12 64x48@30\n");
  WriteCamera("e-huge", "Formats = RGB24 100000x48@30\n");
  WriteCamera("f-no-photos", "Formats = RGB24 64x48@30\nScene = photos /nonexistent/folder\n");

  std::vector<Owned<IMoniker>> devices = Devices();
  ASSERT_EQ(devices.size(), 2u);
  HRESULT result = E_FAIL;
  EXPECT_EQ(FriendlyName(devices[0].get(), result), L"First camera");
  EXPECT_EQ(FriendlyName(devices[1].get(), result), L"Second");

  // Lines count from 1: ZoomLevel is the third line of its file, and the photos scene below is the
  // second line of its own.
  EXPECT_TRUE(Mentioned(diagnostics, "c-unknown-key.camera:3")) << "the unknown key's line";
  EXPECT_TRUE(Mentioned(diagnostics, "d-bad-format.camera:1"));
  EXPECT_TRUE(Mentioned(diagnostics, "e-huge.camera:1"));
  EXPECT_TRUE(Mentioned(diagnostics, "f-no-photos.camera:2"));
}

// A rate below a frame every ten seconds would make the frame period too
// long for the stream's clock and the media type's frame time.
TEST_F(EnumerationTest, RatesBelowTheFloorAreLeftOutWithTheirLine) {
  testsupport::DiagnosticCapture diagnostics;
  struct Case {
    const char* name;
    const char* text;
    const char* line;
  };
  // Each text has one rate below 0.1 frames a second, and the expected text points at the line
  // that holds it. c-second-format is refused for its second format although the first is valid,
  // and ActualRate is held to the same floor as the rates in Formats.
  const Case refused[] = {
      {"a-vanishing", "Formats = RGB24 64x48@1e-300\nScene = pattern\n", "a-vanishing.camera:1"},
      {"b-just-under", "Formats = YUY2 64x48@0.0999\n", "b-just-under.camera:1"},
      {"c-second-format", "FriendlyName = C\nFormats = RGB24 64x48@30, MJPG 64x48@1e-9\n",
       "c-second-format.camera:2"},
      {"d-actual", "Formats = RGB24 64x48@30\nActualRate = 1e-300\n", "d-actual.camera:2"},
      {"e-zero", "Formats = RGB24 64x48@30\nActualRate = 0\n", "e-zero.camera:2"},
  };
  for (const Case& c : refused) WriteCamera(c.name, c.text);
  // The floor itself is allowed: 0.1 passes for both rates, where 0.0999 above does not.
  WriteCamera("f-slowest", "FriendlyName = Slowest\nFormats = RGB24 64x48@0.1\nActualRate = 0.1\n");

  std::vector<Owned<IMoniker>> devices = Devices();
  ASSERT_EQ(devices.size(), 1u);
  HRESULT result = E_FAIL;
  EXPECT_EQ(FriendlyName(devices[0].get(), result), L"Slowest");
  for (const Case& c : refused) EXPECT_TRUE(Mentioned(diagnostics, c.line)) << c.name;
}

TEST_F(EnumerationTest, TheHostileRateFileIsLeftOutWithItsLine) {
  constexpr char kFile[] = "hostile/camerafile-rate-1e-300.camera";
  SKIP_WITHOUT_SHARED_DATA(kFile);
  testsupport::DiagnosticCapture diagnostics;
  std::ostringstream text;
  text << std::ifstream(testsupport::SharedDataPath(kFile)).rdbuf();
  // The text is written under a new name, so the expected line names hostile.camera and not the
  // shared file.
  WriteCamera("hostile", text.str());
  EXPECT_TRUE(Devices().empty());
  EXPECT_TRUE(Mentioned(diagnostics, "hostile.camera:1"));
}

TEST_F(EnumerationTest, ACameraWithoutNameHasNoFriendlyNameAndBindFailsIsHonoured) {
  WriteCamera("nameless", "Formats = RGB24 64x48@30\n");
  WriteCamera("unbindable", "FriendlyName = Broken\nFormats = RGB24 64x48@30\nBindFails\n");
  // In name order, nameless is devices[0] and unbindable is devices[1].
  std::vector<Owned<IMoniker>> devices = Devices();
  ASSERT_EQ(devices.size(), 2u);

  HRESULT result = S_OK;
  FriendlyName(devices[0].get(), result);
  EXPECT_EQ(result, E_INVALIDARG);

  IBaseFilter* filter = nullptr;
  EXPECT_TRUE(FAILED(devices[1]->BindToObject(nullptr, nullptr, IID_IBaseFilter,
                                              reinterpret_cast<void**>(&filter))));
  EXPECT_EQ(filter, nullptr);
  EXPECT_EQ(FriendlyName(devices[1].get(), result), L"Broken") << "its storage still binds";
  // The missing name only affects the property bag: the nameless device still binds to a filter.
  Owned<IBaseFilter> bound = BindFilter(devices[0].get());
  EXPECT_NE(bound, nullptr);
}

TEST_F(EnumerationTest, AnEmptyCategoryGivesNoEnumerator) {
  ICreateDevEnum* enumerator = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                             reinterpret_cast<void**>(&enumerator)),
            S_OK);
  // The pointer starts out as something other than null, so the check below proves that the call
  // cleared it. S_FALSE is a success code, which FAILED does not catch: a caller has to compare
  // with S_OK or test the pointer before using the list.
  IEnumMoniker* list = reinterpret_cast<IEnumMoniker*>(1);
  EXPECT_EQ(enumerator->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &list, 0), S_FALSE);
  EXPECT_EQ(list, nullptr);
  enumerator->Release();
}

}  // namespace
