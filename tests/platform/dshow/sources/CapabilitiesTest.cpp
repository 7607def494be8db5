/*
 * Checks what a camera described by a few lines of text offers through its DirectShow interfaces.
 * Each test makes the only camera from such lines, then asks its output pin for the stream
 * configuration or the filter itself for the property interface. Formats are read back by index in
 * the order of the Formats line, and one of them is chosen and read again. Refused calls are
 * tested beside accepted ones, by their exact result codes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/StreamBase.h"
#include "platform/dshow/DShowTest.h"

namespace {

// The formats belong to the output pin, not the filter, so StreamConfig finds that pin first; a
// filter without one gives null, which the tests assert against.
class CapabilitiesTest : public DShowTest {
 protected:
  Owned<IAMStreamConfig> StreamConfig(IBaseFilter* filter) {
    Owned<IPin> pin = PinOf(filter, PINDIR_OUTPUT);
    return pin ? Query<IAMStreamConfig>(pin.get(), IID_IAMStreamConfig) : nullptr;
  }
};

TEST_F(CapabilitiesTest, CapsKeepTheSignedHeightAndTheirRate) {
  Owned<IBaseFilter> filter = OnlyCamera(
      "Formats = YUY2 640x480@30, RGB24-TOPDOWN 320x240@15, MJPG 1280x720@29.97, "
      "MPEG2-TS 1440x1080@25\n");
  ASSERT_NE(filter, nullptr);
  Owned<IAMStreamConfig> config = StreamConfig(filter.get());
  ASSERT_NE(config, nullptr);
  int count = 0;
  int size = 0;
  ASSERT_EQ(config->GetNumberOfCapabilities(&count, &size), S_OK);
  ASSERT_EQ(count, 4);
  // The caller allocates the capability buffer, so this size tells it how many bytes GetStreamCaps
  // will fill.
  EXPECT_EQ(size, static_cast<int>(sizeof(VIDEO_STREAM_CONFIG_CAPS)));

  struct Expected {
    const GUID* subtype;
    LONG width, height;
    WORD bits;
    double rate;
  };
  // Only the three video formats are here; the fourth is a transport stream and is checked apart,
  // without reading a VIDEOINFOHEADER. A negative height marks rows stored from the top down.
  const Expected expected[] = {{&MEDIASUBTYPE_YUY2, 640, 480, 16, 30},
                               {&MEDIASUBTYPE_RGB24, 320, -240, 24, 15},
                               {&MEDIASUBTYPE_MJPG, 1280, 720, 24, 29.97}};
  VIDEO_STREAM_CONFIG_CAPS caps{};
  for (int index = 0; index < 3; ++index) {
    AM_MEDIA_TYPE* type = nullptr;
    ASSERT_EQ(config->GetStreamCaps(index, &type, reinterpret_cast<BYTE*>(&caps)), S_OK);
    const VIDEOINFOHEADER* info = VideoInfoOf(*type);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(type->subtype, *expected[index].subtype);
    EXPECT_EQ(info->bmiHeader.biWidth, expected[index].width);
    EXPECT_EQ(info->bmiHeader.biHeight, expected[index].height);
    EXPECT_EQ(info->bmiHeader.biBitCount, expected[index].bits);
    EXPECT_NEAR(1e7 / static_cast<double>(info->AvgTimePerFrame), expected[index].rate, 0.001);
    EXPECT_EQ(caps.MinFrameInterval, info->AvgTimePerFrame);
    // GetStreamCaps allocates the media type for its caller, so each one has to be freed.
    DeleteMediaType(type);
  }
  AM_MEDIA_TYPE* stream = nullptr;
  ASSERT_EQ(config->GetStreamCaps(3, &stream, reinterpret_cast<BYTE*>(&caps)), S_OK);
  EXPECT_EQ(stream->majortype, MEDIATYPE_Stream);
  EXPECT_EQ(stream->subtype, MEDIASUBTYPE_MPEG2_TRANSPORT);
  DeleteMediaType(stream);
  // Index 4 is one past the last of four formats: S_FALSE marks the end of the list and is not a
  // failure code.
  EXPECT_EQ(config->GetStreamCaps(4, &stream, reinterpret_cast<BYTE*>(&caps)), S_FALSE);
}

TEST_F(CapabilitiesTest, SetFormatChoosesAListedFormatAndKeepsItsRate) {
  Owned<IBaseFilter> filter = OnlyCamera("Formats = YUY2 640x480@30, MJPG 640x480@29.97\n");
  ASSERT_NE(filter, nullptr);
  Owned<IAMStreamConfig> config = StreamConfig(filter.get());
  ASSERT_NE(config, nullptr);
  AM_MEDIA_TYPE* type = nullptr;
  BYTE caps[sizeof(VIDEO_STREAM_CONFIG_CAPS)];
  ASSERT_EQ(config->GetStreamCaps(1, &type, caps), S_OK);
  // Asking 30 frames a second of a format that gives 29.97.
  reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat)->AvgTimePerFrame = 333333;
  // The request is accepted, but the listed rate wins: 1e7 / 333333 is about 30.00, which the
  // 0.001 tolerance around 29.97 below would reject.
  EXPECT_EQ(config->SetFormat(type), S_OK);

  AM_MEDIA_TYPE* current = nullptr;
  ASSERT_EQ(config->GetFormat(&current), S_OK);
  EXPECT_EQ(current->subtype, MEDIASUBTYPE_MJPG);
  EXPECT_NEAR(1e7 / static_cast<double>(VideoInfoOf(*current)->AvgTimePerFrame), 29.97, 0.001);
  DeleteMediaType(current);

  // A short format block, and a size the camera does not have.
  type->cbFormat = 40;
  // Only the stated length shrinks, to less than a VIDEOINFOHEADER; the block itself stays whole,
  // so the length can be put back for the next check.
  EXPECT_EQ(config->SetFormat(type), E_INVALIDARG);
  type->cbFormat = sizeof(VIDEOINFOHEADER);
  // The camera lists 480, and -480 is the same size in the other row order, so the sign alone
  // makes it a different format.
  reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat)->bmiHeader.biHeight = -480;
  EXPECT_EQ(config->SetFormat(type), VFW_E_INVALIDMEDIATYPE);
  EXPECT_EQ(config->SetFormat(nullptr), E_POINTER);
  DeleteMediaType(type);
}

TEST_F(CapabilitiesTest, PropertiesFollowTheirRowsAndCameraControlCanBeLeftOut) {
  Owned<IBaseFilter> filter = OnlyCamera(
      "Formats = RGB24 64x48@30\n"
      "Properties = Brightness 0 255 1 128 2\n"
      "Properties = WhiteBalance 2800 6500 100 4600 3\n"
      "CameraControl = none\n");
  ASSERT_NE(filter, nullptr);
  Owned<IAMVideoProcAmp> procAmp = Query<IAMVideoProcAmp>(filter.get(), IID_IAMVideoProcAmp);
  ASSERT_NE(procAmp, nullptr);
  EXPECT_EQ(Query<IAMCameraControl>(filter.get(), IID_IAMCameraControl), nullptr);

  LONG minimum, maximum, step, defaultValue, caps, value, flags;
  ASSERT_EQ(procAmp->GetRange(VideoProcAmp_WhiteBalance, &minimum, &maximum, &step, &defaultValue, &caps),
            S_OK);
  EXPECT_EQ(minimum, 2800);
  EXPECT_EQ(maximum, 6500);
  // The last number of a Properties row gives these flags: 3 is auto and manual together, 2 manual
  // only, which is why auto is refused for Brightness below.
  EXPECT_EQ(caps, kPropertyFlagsAuto | kPropertyFlagsManual);
  EXPECT_EQ(procAmp->GetRange(VideoProcAmp_Gain, &minimum, &maximum, &step, &defaultValue, &caps),
            E_PROP_ID_UNSUPPORTED);

  EXPECT_EQ(procAmp->Set(VideoProcAmp_Brightness, 200, kPropertyFlagsManual), S_OK);
  EXPECT_EQ(procAmp->Set(VideoProcAmp_Brightness, 300, kPropertyFlagsManual), E_INVALIDARG);
  EXPECT_EQ(procAmp->Set(VideoProcAmp_Brightness, 100, kPropertyFlagsAuto), E_INVALIDARG);
  // The value is still 200: neither the one above the maximum of 255 nor the one asked for as auto
  // replaced it.
  ASSERT_EQ(procAmp->Get(VideoProcAmp_Brightness, &value, &flags), S_OK);
  EXPECT_EQ(value, 200);
  EXPECT_EQ(flags, kPropertyFlagsManual);
}

}  // namespace
