/*
 * Puts a fake V4L2 camera behind the DirectShow layer and checks its listing, its formats, its
 * stream and its controls. The fixture restricts the capture sources to V4L2 for the test, so the
 * fake should be the one device found. BuildFake binds that device and connects it to the
 * collector, after which a test works through DirectShow interfaces and reads the result in the
 * fake's own fields. A fault such as the loss of the node is set on the fake before the graph
 * runs.
 */
#include <gtest/gtest.h>

#include "platform/OleAuto.h"
#include "platform/dshow/GraphFixture.h"
#include "platform/dshow/sources/FakeV4l2Device.h"

namespace {

// The fake camera alone, through the whole layer.
class V4l2Test : public GraphTest {
 protected:
  V4l2Test() : sources_(platform::dshow::kCaptureSourcesVariable, "v4l2") {}

  // The graph of the fake camera through the collector.
  bool BuildFake() {
    std::vector<Owned<IMoniker>> devices = Devices();
    // Any other count means that a node was missed or one too many was listed, and the first entry
    // could then be the wrong device.
    if (devices.size() != 1) return false;
    source_ = BindFilter(devices[0].get());
    return source_ != nullptr && Connect();
  }

  FakeV4l2Device fake_;

 private:
  // Declared after the fake, so the fake exists before the variable is set and is destroyed after
  // this member.
  testsupport::ScopedEnvironment sources_;
};

TEST_F(V4l2Test, TheCaptureNodeIsListedWithItsTakenFormats) {
  std::vector<Owned<IMoniker>> devices = Devices();
  ASSERT_EQ(devices.size(), 1u) << "the metadata node is not a camera";
  IPropertyBag* bag = nullptr;
  ASSERT_EQ(devices[0]->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag)),
            S_OK);
  VARIANT name;
  VariantInit(&name);
  ASSERT_EQ(bag->Read(L"FriendlyName", &name, nullptr), S_OK);
  EXPECT_STREQ(name.bstrVal, L"Fake Camera");
  VariantClear(&name);
  bag->Release();

  Owned<IBaseFilter> filter = BindFilter(devices[0].get());
  Owned<IPin> pin = PinOf(filter.get(), PINDIR_OUTPUT);
  Owned<IAMStreamConfig> config = Query<IAMStreamConfig>(pin.get(), IID_IAMStreamConfig);
  int count = 0;
  int size = 0;
  ASSERT_EQ(config->GetNumberOfCapabilities(&count, &size), S_OK);
  ASSERT_EQ(count, 5) << "YUYV at two sizes and two rates, MJPEG once; NV12 left out";
  BYTE caps[sizeof(VIDEO_STREAM_CONFIG_CAPS)];
  AM_MEDIA_TYPE* type = nullptr;
  // Index 4 is the last of the five: the MJPEG format comes after the four YUYV ones.
  ASSERT_EQ(config->GetStreamCaps(4, &type, caps), S_OK);
  EXPECT_EQ(type->subtype, MEDIASUBTYPE_MJPG);
  EXPECT_EQ(VideoInfoOf(*type)->bmiHeader.biWidth, 1280);
  // The media type was allocated for the caller and has to be freed before the pointer is used for
  // the next one.
  DeleteMediaType(type);
  ASSERT_EQ(config->GetStreamCaps(1, &type, caps), S_OK);
  EXPECT_EQ(type->subtype, MEDIASUBTYPE_YUY2);
  // A frame time counts units of 100 ns: 10,000,000 / 15 is 666,666.7, rounded up.
  EXPECT_EQ(VideoInfoOf(*type)->AvgTimePerFrame, 666667) << "15 frames a second";
  DeleteMediaType(type);
}

TEST_F(V4l2Test, AYuyvStreamFlowsThroughMappedBuffersUntilTheNodeIsLost) {
  fake_.lostAfter = 6;
  ASSERT_TRUE(BuildFake());
  EXPECT_TRUE(HasFilter(L"YUY2 converter"));
  ASSERT_EQ(control_->Run(), S_OK);
  EXPECT_EQ(NextEvent(5000), EC_DEVICE_LOST);
  // Read before Stop: losing the node ends the stream but leaves the four buffers mapped, and the
  // stop releases them.
  EXPECT_EQ(fake_.mappedBuffers, 4);
  ASSERT_EQ(control_->Stop(), S_OK);
  const std::vector<SeenFrame> frames = collector_->Frames();
  ASSERT_EQ(frames.size(), 6u);
  for (std::size_t index = 0; index < frames.size(); ++index) {
    // Frame 3, for example, is due at 1,000,000 units; the tolerance of 10 units is one
    // microsecond.
    EXPECT_NEAR(static_cast<double>(frames[index].start), index * 1e7 / 30, 10) << index;
  }
  EXPECT_EQ(fake_.mappedBuffers, 0) << "unmapped at the stop";
}

TEST_F(V4l2Test, ControlsAreTheProcAmpPropertiesWithTheirAutoModes) {
  ASSERT_TRUE(BuildFake());
  Owned<IAMVideoProcAmp> procAmp = Query<IAMVideoProcAmp>(source_.get(), IID_IAMVideoProcAmp);
  ASSERT_NE(procAmp, nullptr);
  LONG minimum, maximum, step, defaultValue, caps, value, flags;
  ASSERT_EQ(procAmp->GetRange(VideoProcAmp_WhiteBalance, &minimum, &maximum, &step, &defaultValue, &caps),
            S_OK);
  EXPECT_EQ(minimum, 2800);
  // White balance has a separate automatic switch among the fake's controls, which is what gives
  // it both modes; brightness below has the manual one alone.
  EXPECT_EQ(caps, kPropertyFlagsAuto | kPropertyFlagsManual);
  ASSERT_EQ(procAmp->GetRange(VideoProcAmp_Brightness, &minimum, &maximum, &step, &defaultValue, &caps),
            S_OK);
  EXPECT_EQ(caps, kPropertyFlagsManual);
  EXPECT_EQ(procAmp->GetRange(VideoProcAmp_Gain, &minimum, &maximum, &step, &defaultValue, &caps),
            E_PROP_ID_UNSUPPORTED);

  ASSERT_EQ(procAmp->Get(VideoProcAmp_WhiteBalance, &value, &flags), S_OK);
  EXPECT_EQ(flags, kPropertyFlagsAuto);
  ASSERT_EQ(procAmp->Set(VideoProcAmp_WhiteBalance, 3200, kPropertyFlagsManual), S_OK);
  // One manual Set changes two controls: the automatic switch goes off and the temperature takes
  // the value.
  EXPECT_EQ(fake_.controls[V4L2_CID_AUTO_WHITE_BALANCE], 0);
  EXPECT_EQ(fake_.controls[V4L2_CID_WHITE_BALANCE_TEMPERATURE], 3200);
  EXPECT_EQ(procAmp->Set(VideoProcAmp_Brightness, 10, kPropertyFlagsAuto), E_INVALIDARG)
      << "brightness has no automatic mode";
  Owned<IAMCameraControl> camera = Query<IAMCameraControl>(source_.get(), IID_IAMCameraControl);
  ASSERT_NE(camera, nullptr);
  // The camera control interface is there even though the focus property is not, so a caller has
  // to check each property's result.
  EXPECT_EQ(camera->Get(CameraControl_Focus, &value, &flags), E_PROP_ID_UNSUPPORTED);
}

}  // namespace
