// A transport-stream device: listed at its fixed size, and opened through
// the MPEG-2 demultiplexer whose video pin carries a complete MPEG-2 video
// format block.
#include <cstddef>
#include <memory>

#include "capture/grabber/GrabberTest.h"
#include "grabber/Mpeg2VideoType.h"
#include "platform/MediaTypes.h"

namespace {

TEST(Mpeg2VideoTypeTest, TheBlockHoldsTheDeclaredSequenceHeader) {
  AM_MEDIA_TYPE type;
  ASSERT_TRUE(capture::grabber::MakeMpeg2VideoType(type));
  EXPECT_EQ(type.majortype, MEDIATYPE_Video);
  EXPECT_EQ(type.subtype, MEDIASUBTYPE_MPEG2_VIDEO);
  EXPECT_EQ(type.formattype, FORMAT_MPEG2Video);
  EXPECT_TRUE(type.bFixedSizeSamples);
  EXPECT_FALSE(type.bTemporalCompression);
  EXPECT_EQ(type.lSampleSize, 0u);
  ASSERT_NE(type.pbFormat, nullptr);
  const auto& info = *reinterpret_cast<const MPEG2VIDEOINFO*>(type.pbFormat);
  EXPECT_EQ(info.cbSequenceHeader, 86u);
  // Every declared byte of the sequence header is inside the block, zero.
  const std::size_t header = offsetof(MPEG2VIDEOINFO, dwSequenceHeader);
  ASSERT_EQ(type.cbFormat, header + info.cbSequenceHeader);
  for (std::size_t at = header; at < type.cbFormat; ++at) EXPECT_EQ(type.pbFormat[at], 0) << at;
  // The rectangles keep their swapped top and bottom.
  EXPECT_EQ(info.hdr.rcSource.top, 1080);
  EXPECT_EQ(info.hdr.rcSource.bottom, 0);
  EXPECT_EQ(info.hdr.rcTarget.right, 1440);
  EXPECT_EQ(info.hdr.bmiHeader.biSize, 40u);
  EXPECT_EQ(info.hdr.bmiHeader.biWidth, 1440);
  EXPECT_EQ(info.hdr.bmiHeader.biHeight, 1080);
  EXPECT_EQ(info.hdr.AvgTimePerFrame, 333'667);
  EXPECT_EQ(info.hdr.dwBitRate, 4'000'000u);
  EXPECT_EQ(info.hdr.dwPictAspectRatioX, 4u);
  EXPECT_EQ(info.hdr.dwPictAspectRatioY, 3u);
  EXPECT_EQ(info.dwProfile, 2u);
  EXPECT_EQ(info.dwLevel, 3u);
  FreeMediaType(type);
}

TEST_F(GrabberTest, ATransportStreamDeviceIsListedAtItsSizeAndOpensThroughTheDemultiplexer) {
  WriteCamera("a", "FriendlyName = Tuner\nFormats = MPEG2-TS 1440x1080@25\n");
  Grabber grabber;
  std::unique_ptr<capture::IMultipletCapabilities, void (*)(capture::IMultipletCapabilities*)> caps(
      grabber.devices->GetDeviceCapabilities(0),
      [](capture::IMultipletCapabilities* object) { object->Delete(); });
  ASSERT_NE(caps, nullptr);
  ASSERT_EQ(caps->GetCapabilityCount(0), 1);
  std::int32_t width = 0, height = 0, bits = 0, planes = 0, compression = -1;
  float rate = 0;
  ASSERT_EQ(caps->GetCapabilitySize(0, 0, &width, &height), 0);
  ASSERT_EQ(caps->GetCapabilityRate(0, 0, &rate), 0);
  ASSERT_EQ(caps->GetCapabilityLayout(0, 0, &bits, &planes, &compression), 0);
  EXPECT_EQ(width, 1440);
  EXPECT_EQ(height, 1080);
  EXPECT_FLOAT_EQ(rate, 24.9f);
  EXPECT_EQ(bits, 24);
  EXPECT_EQ(planes, 1);
  EXPECT_EQ(compression, 0);

  // The demultiplexer takes the stream, but nothing here decodes MPEG-2
  // video to the filter's 24-bit RGB: the open fails with the graph's
  // result and lets go of everything it made (the fixture counts objects).
  FrameSink sink;
  EXPECT_EQ(grabber.video->Open(0, 0, 24.9f, 1440, 1080, &sink), VFW_E_CANNOT_CONNECT);
}

}  // namespace
