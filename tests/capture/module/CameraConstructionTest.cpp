// Making a camera from one device's capabilities at module level: the test's
// own camera type stands in for SensorHub's (its dispose runs the module's
// Destroy callback, as SensorHub's does), so a failed construction must leave
// nothing behind for the leak checker, and the module's texts are read from
// the thread's error record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NErrors.h"
#include "module/CameraConstruction.h"
#include "module/CameraModuleData.h"

namespace {

using namespace capture::module;

// Capabilities of one row from a table of sizes and rates; `count` may
// claim other than the table's length.
class TableCapabilities final : public capture::IMultipletCapabilities {
 public:
  // The count is taken from the member, since the parameter has already been moved from. This
  // relies on formats_ being declared before count_, because members are initialised in the order
  // of declaration.
  TableCapabilities(std::u16string name, std::vector<VideoFormat> formats)
      : name_(std::move(name)), formats_(std::move(formats)),
        count_(static_cast<std::int32_t>(formats_.size())) {}

  // Changes only the reported count. Size and rate are still checked against the table itself, so
  // an index that is claimed but not in the table gets -1.
  void ClaimCount(std::int32_t count) { count_ = count; }

  std::int32_t GetRowCount() override { return 1; }
  std::int32_t GetMultipletNameA(char*) override { return -1; }
  std::int32_t GetMultipletNameW(char16_t*) override { return -1; }
  std::int32_t GetRowNameA(std::int32_t, char*) override { return -1; }
  std::int32_t GetRowNameW(std::int32_t row, char16_t* buffer) override {
    if (row != 0) return -1;
    // A null buffer asks for the length alone.
    if (buffer != nullptr) name_.copy(buffer, name_.size());
    return static_cast<std::int32_t>(name_.size());
  }
  std::int32_t GetCapabilityCount(std::int32_t) override { return count_; }
  bool IsRowInUse(std::int32_t) override { return false; }
  bool IsCurrentCapability(std::int32_t, std::int32_t) override { return false; }
  std::int32_t GetCapabilitySize(std::int32_t, std::int32_t index, std::int32_t* pWidth,
                                 std::int32_t* pHeight) override {
    if (!Listed(index)) return -1;
    *pWidth = formats_[static_cast<std::size_t>(index)].width;
    *pHeight = formats_[static_cast<std::size_t>(index)].height;
    return 0;
  }
  std::int32_t GetCapabilityRate(std::int32_t, std::int32_t index, float* pRate) override {
    if (!Listed(index)) return -1;
    *pRate = formats_[static_cast<std::size_t>(index)].frameRate;
    return 0;
  }
  std::int32_t GetCapabilityLayout(std::int32_t, std::int32_t, std::int32_t*, std::int32_t*,
                                   std::int32_t*) override {
    return -1;
  }
  // The tests keep this object on the stack, so Delete must not free it.
  void Delete() override {}

 private:
  bool Listed(std::int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < formats_.size();
  }

  std::u16string name_;
  std::vector<VideoFormat> formats_;
  std::int32_t count_;
};

// Global because the type's dispose is a plain function with no access to a test's locals. A test
// that checks it sets it to zero first.
int disposals = 0;

// Destroy runs first because it works on the record inside the instance, and only then is the
// memory returned. The callback may be unset when construction failed before filling it in, so it
// is checked.
void DisposeTestCamera(HNObject camera) {
  ++disposals;
  if (const CameraProc destroy = RecordOf(camera).callbacks.Destroy) destroy(camera);
  NObjectFreeInstance(camera);
}

constexpr NType kTestCameraType = {.name = u"TestCamera",
                                   .parentTypeOf = NObjectTypeOf,
                                   .instanceSize = sizeof(CameraRecord),
                                   .dispose = DisposeTestCamera};

NResult N_STDCALL CreateTestCamera(HNObject* pCamera) {
  N_CHECK(NObjectCreate(&kTestCameraType, pCamera));
  (*pCamera)->owner = *pCamera;
  return N_OK;
}

std::u16string LastText() {
  NWChar text[256] = {};
  NErrorRecordGetMessageW(NErrorGetLast(), text);
  return text;
}

TEST(CameraConstruction, FailuresLeaveNoCameraAndTheModulesText) {
  const struct Case {
    const char* what;
    std::int32_t claimedCount;
    bool nullHandle;
    NResult code;
    std::u16string text;
  } cases[] = {
      {"null handle", 1, true, N_E_ARGUMENT_NULL, u"pHCamera is NULL"},
      {"negative count", -1, false, N_E_ARGUMENT_OUT_OF_RANGE, u"capCount is less than zero"},
      {"no capabilities", 0, false, N_E_FAILED, u"Failed to select default video format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The table holds one usable format in every case, so only the claimed count or the null
    // handle can make the construction fail.
    TableCapabilities capabilities(u"Cam", {{640, 480, 30.0F}});
    capabilities.ClaimCount(c.claimedCount);
    disposals = 0;
    // The handle starts out non-null and not a camera. A failure that left it alone would be
    // caught by the null check below.
    HNObject camera = reinterpret_cast<HNObject>(&capabilities);  // must be overwritten
    EXPECT_EQ(CameraInitializeDevice(0, 0, &capabilities, CreateTestCamera,
                                     c.nullHandle ? nullptr : &camera),
              c.code);
    EXPECT_NE(LastText().find(c.text), std::u16string::npos);
    if (c.nullHandle) continue;
    EXPECT_EQ(camera, nullptr);
    // The bad counts are noticed only after the camera has been created, so exactly one disposal
    // is expected: none would be a leak and two a double free.
    EXPECT_EQ(disposals, 1) << "the half-made camera is freed through its type";
  }
}

// Four entries shrink to three because 320x240 at 30 appears twice. The default is 640x480 at 15,
// neither the first entry nor the largest size (1280x720 at 10) nor the fastest rate (30).
TEST(CameraConstruction, ACameraListsEachFormatOnceAndPicksTheDefault) {
  TableCapabilities capabilities(
      u"Front", {{320, 240, 30.0F}, {640, 480, 15.0F}, {320, 240, 30.0F}, {1280, 720, 10.0F}});
  HNObject camera = nullptr;
  // The two numbers differ so that a swap would show: 2 goes into the id "[2] Front", and 5 is
  // kept as the device index in the module data.
  ASSERT_EQ(CameraInitializeDevice(2, 5, &capabilities, CreateTestCamera, &camera), N_OK);
  const CameraRecord& record = RecordOf(camera);
  EXPECT_EQ(std::u16string(record.id), u"[2] Front");
  ASSERT_EQ(record.VideoFormats.Count, 3);
  EXPECT_EQ(record.currentFormat.width, 640);
  EXPECT_EQ(record.currentFormat.height, 480);
  EXPECT_EQ(record.currentFormat.frameRate, 15.0F);
  EXPECT_EQ(ModuleDataOf(camera)->deviceIndex, 5);
  EXPECT_NE(record.callbacks.GetCurrentFrame, nullptr);
  // CreateTestCamera made the camera its own owner. That link is cut before the test gives up its
  // handle, and freeing then goes through the test type's dispose and the module's Destroy
  // callback.
  camera->owner = nullptr;
  NObjectFree(camera);
}

}  // namespace
