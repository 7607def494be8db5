/*
 * Checks the client side of face capture against a service double, from the bytes of a request to
 * the bitmap made from an answer. The fixture fills the double with two cameras, a small picture,
 * face data and a result, and the control talks to it through the client of the base fixture.
 * Tests then compare the recorded requests, the decoded answers, or the exception raised when an
 * answer is altered or belongs to another operation. The last two tests need no service: they feed
 * bytes directly to the face data decoder and the bitmap splitter.
 */
#include <gtest/gtest.h>

#include <functional>

#include "controller/ServiceTest.h"
#include "controller/IPCLogonClientFaceCaptureControl.h"
#include "logonservice/FaceRecordBytes.h"
#include "platform/WinGdi.h"
#include "servicedouble/BmpFile.h"
#include "support/WireBytes.h"

namespace {

using namespace zandrel;
using servicedouble::FaceBytes;
using servicedouble::Reply;
using testsupport::Hex;

class CaptureControlTest : public ServiceTest {
 protected:
  // The double must exist before it can be edited, so it is built first. Tests that need other
  // contents edit the store again.
  CaptureControlTest() {
    service_.emplace();
    service_->Edit([](servicedouble::Store& store, servicedouble::CaptureScript& capture) {
      store.cameras = {L"Front", L"Back"};
      store.defaultCamera = 1;
      capture.polls = 2;
      capture.picture = servicedouble::Bmp24(2, 2, [](int x, int y) {
        // The factor runs from 1 to 4, so each pixel has its own colour and a swapped row or
        // column shows. The largest, 4 * 0x102030 = 0x4080C0, still fits each byte without a
        // carry.
        return static_cast<std::uint32_t>(0x102030 * (1 + x + 2 * y));
      });
      capture.face = FaceBytes(50, 75);
      capture.result = Hex("01 02 03");
    });
  }

  // Holds a pointer to the base fixture's client, which is built before this member and destroyed
  // after it.
  IPCLogonClientFaceCaptureControl control_{&client_};
};

TEST_F(CaptureControlTest, RequestsCarryTheirTagAndArgumentsByteForByte) {
  // Numbers travel with the lowest byte first: a mode takes four bytes and a camera index eight,
  // so 5 becomes 05 and seven zeros. A call without arguments still sends a single 00.
  const struct {
    const char* operation;
    std::function<void()> call;
    std::vector<std::uint8_t> arguments;
  } cases[] = {
      {"SetMode", [&] { control_.SetMode(1); }, Hex("01 00 00 00")},
      {"EnumerateCameras", [&] { control_.EnumerateCameras(); }, Hex("00")},
      {"GetCameraName", [&] { control_.GetCameraName(1); }, Hex("01 00 00 00 00 00 00 00")},
      {"ExportCameraPicture", [&] { control_.ExportCameraPictureBytes(0); },
       Hex("00 00 00 00 00 00 00 00")},
      {"Capture", [&] { control_.Capture(); }, Hex("00")},
      {"CaptureCombined", [&] { control_.CaptureCombined(); }, Hex("00")},
      {"ExportCapturedPicture", [&] { control_.ExportCapturedPictureBytes(); }, Hex("00")},
      {"GetFaceDetectionData", [&] { control_.GetFaceDetectionData(); }, Hex("00")},
      {"ExportCapturedFacePicture", [&] { control_.ExportCapturedFacePictureBytes(); }, Hex("00")},
      {"ExportResult", [&] { control_.ExportResult(); }, Hex("00")},
      {"SetCaptureCamera", [&] { control_.SetCaptureCamera(5); }, Hex("05 00 00 00 00 00 00 00")},
      {"SetCaptureCamera", [&] { control_.SetCaptureCamera(SIZE_MAX); },
       Hex("FF FF FF FF FF FF FF FF")},
      {"GetDefaultCamera", [&] { control_.GetDefaultCamera(); }, Hex("00")},
      {"Stop", [&] { control_.Stop(); }, Hex("00")},
      {"StartOperation", [&] { control_.StartOperation(); }, Hex("00")},
      {"OperationStarted", [&] { control_.OperationStarted(); }, Hex("00")},
      {"Acquire", [&] { control_.Acquire(); }, Hex("00")},
      {"Release", [&] { control_.Release(); }, Hex("00")},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.operation);
    row.call();
    // Each call is expected to add its request at the end, so the last one belongs to this row.
    const auto request = service_->Requests().back();
    EXPECT_EQ(request.tag, std::string("ClientCall_FaceCaptCtrl_") + row.operation);
    EXPECT_EQ(request.arguments, row.arguments);
  }
}

TEST_F(CaptureControlTest, ACaptureIsPolledUntilItCompletes) {
  EXPECT_EQ(control_.EnumerateCameras(), 2u);
  EXPECT_EQ(control_.GetCameraName(1), L"Back");
  EXPECT_EQ(control_.GetDefaultCamera(), 1u);
  EXPECT_FALSE(control_.OperationStarted());
  control_.StartOperation();
  EXPECT_TRUE(control_.OperationStarted());
  std::vector<std::int32_t> statuses;
  // The double was set to two polls: status 1 comes twice, then 2 when the capture completes, and
  // 0 once it is over. The picture and face data come with each answer, whatever the status.
  for (int poll = 0; poll < 4; ++poll) {
    const CaptureCombinedResult result = control_.CaptureCombined();
    statuses.push_back(result.status);
    EXPECT_EQ(result.flag, 1);
    // The file header has 14 bytes and the information header 40. A row of two 24-bit pixels takes
    // 6 bytes, padded to 8, so two rows make 16.
    EXPECT_EQ(result.picture->size(), 14u + 40u + 16u);
    EXPECT_TRUE(result.face.faceFound);
    EXPECT_EQ(result.face.faceHeight, 40);
    EXPECT_EQ(result.face.secondEyeY, -25);
    EXPECT_EQ(result.face.quality, (std::array<std::int32_t, 3>{50, 75, 9}));
  }
  EXPECT_EQ(statuses, (std::vector<std::int32_t>{1, 1, 2, 0}));
  EXPECT_EQ(*control_.ExportResult(), Hex("01 02 03"));
}

TEST_F(CaptureControlTest, NoCamerasAndNoPicturesAreEmptyResults) {
  service_->Edit([](auto& store, auto& capture) {
    store.cameras.clear();
    // All bits set stands for no camera and must arrive as SIZE_MAX, not as a valid index.
    store.defaultCamera = ~0ull;
    capture.picture.clear();
  });
  EXPECT_EQ(control_.EnumerateCameras(), 0u);
  EXPECT_EQ(control_.GetDefaultCamera(), SIZE_MAX);
  // The byte vector is still there and merely empty, so it may be dereferenced. The bitmap calls
  // below answer with a null handle instead.
  EXPECT_TRUE(control_.CaptureCombined().picture->empty());
  EXPECT_EQ(control_.ExportCapturedPicture().Get(), nullptr);
  EXPECT_EQ(control_.ExportCapturedFacePicture().Get(), nullptr);
}

TEST_F(CaptureControlTest, APictureCountPastTheBufferIsRefused) {
  // Behind the tag: the flag, the status, then the picture's count.
  const std::size_t countAt = 8 + std::string("ServerAnswer_FaceCaptCtrl_CaptureCombined").size() + 5;
  service_->FilterAnswers([&](std::vector<std::uint8_t>& answer) {
    const std::uint64_t hostile = 4096000;
    // Writes the count as eight bytes, lowest first. It promises far more bytes than the answer
    // holds, so it has to be refused before anything is read by it.
    for (std::size_t i = 0; i < 8; ++i) answer[countAt + i] = static_cast<std::uint8_t>(hostile >> (8 * i));
  });
  EXPECT_THROW(control_.CaptureCombined(), IPCUnexpectedDataException);
}

TEST_F(CaptureControlTest, AnotherOperationsAnswerIsUnexpected) {
  service_->Script(Reply::WrongTag("ServerAnswer_FaceCaptCtrl_Stop"));
  // Caught by hand because the reason inside the exception matters here as well as its type.
  try {
    control_.StartOperation();
    FAIL() << "nothing was thrown";
  } catch (const IPCUnexpectedDataException& unexpected) {
    EXPECT_EQ(unexpected.GetReason(), 3);
  }
}

TEST_F(CaptureControlTest, TheTwoByTwoPictureBecomesABitmapPixelForPixel) {
  const SharedBitmap bitmap = control_.ExportCapturedPicture();
  ASSERT_NE(bitmap.Get(), nullptr);
  BITMAPINFO info{};
  // The negative height asks for the rows from top to bottom, so pixels[2 * y + x] needs no
  // flipping. At 32 bits a pixel the rows have no padding either.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::array<std::uint32_t, 4> pixels{};
  ASSERT_EQ(GetDIBits(nullptr, bitmap.Get(), 0, 2, pixels.data(), &info, DIB_RGB_COLORS), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      // The top byte of a 32-bit pixel carries no colour and is masked off before comparing.
      EXPECT_EQ(pixels[2 * y + x] & 0xFFFFFF, 0x102030u * (1 + x + 2 * y)) << x << "," << y;
    }
  }
}

TEST(FaceDetectionDataTest, QualitiesDecideGreenOrRed) {
  // The colour is good when the first quality is at least 50 and the second lies from 50 to 75.
  // The poor rows miss one limit each: 76 is too high, 49 too low, and a first value of 100 does
  // not make up for a second of 49.
  const struct {
    std::int32_t first;
    std::int32_t second;
    std::uint32_t colour;
  } cases[] = {{50, 75, kFaceColourGood}, {50, 50, kFaceColourGood}, {50, 76, kFaceColourPoor},
               {49, 75, kFaceColourPoor}, {100, 49, kFaceColourPoor}};
  for (const auto& row : cases) {
    SCOPED_TRACE(std::to_string(row.first) + "/" + std::to_string(row.second));
    EXPECT_EQ(FaceColour(FaceDetectionData::FromWire(FaceBytes(row.first, row.second))),
              row.colour);
  }
  std::array<std::uint8_t, 60> nothing{};
  const FaceDetectionData none = FaceDetectionData::FromWire(nothing);
  EXPECT_FALSE(none.faceFound);
  EXPECT_FALSE(none.eyesFound);
}

TEST(BmpBytesTest, PartsThatDoNotFitTheBytesAreRefused) {
  const std::vector<std::uint8_t> good =
      servicedouble::Bmp24(3, 2, [](int, int) { return 0x123456u; });
  // The untouched bytes must pass first, so that each refusal below is due to the one change made
  // to them.
  ASSERT_NO_THROW(SplitBmpBytes(good));
  // Changes a copy, so the cases do not add up.
  const auto patched = [&](std::size_t offset, std::vector<std::uint8_t> bytes) {
    std::vector<std::uint8_t> copy = good;
    std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(offset));
    return copy;
  };
  // The picture has 78 bytes: 54 of headers and two rows of 9 padded to 12. An offset of 0xFFFF
  // lies past them and 0x20, 32, falls inside the headers. A header size of 0x7C, 124, would end
  // at 138, and 16 colours of four bytes would reach from 54 to 118.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"cut inside the file header", std::vector(good.begin(), good.begin() + 12)},
      {"cut inside the information", std::vector(good.begin(), good.begin() + 40)},
      {"cut inside the rows", std::vector(good.begin(), good.end() - 1)},
      {"pixel offset past the end", patched(10, Hex("FF FF 00 00"))},
      {"pixel offset inside the header", patched(10, Hex("20 00 00 00"))},
      {"header size unknown", patched(14, Hex("0C 00 00 00"))},
      {"header size past the end", patched(14, Hex("7C 00 00 00"))},
      {"width zero", patched(18, Hex("00 00 00 00"))},
      {"width huge", patched(18, Hex("FF FF FF 7F"))},
      {"height huge", patched(22, Hex("00 00 00 80"))},
      {"two planes", patched(26, Hex("02 00"))},
      {"bit count 7", patched(28, Hex("07 00"))},
      {"compressed", patched(30, Hex("01 00 00 00"))},
      {"colour table past the pixels", patched(46, Hex("10 00 00 00"))},
      {"eight bits without their table", patched(28, Hex("08 00"))},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_THROW(SplitBmpBytes(row.bytes), IPCUnexpectedDataException);
  }
  // The exceptions expected above were caught by the test itself, so their throw sites are cleared
  // here and do not reach the next test on this thread.
  ClearThrowSiteTrace();
}

}  // namespace
