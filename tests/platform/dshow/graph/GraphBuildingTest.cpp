/*
 * Checks what the filter graph and the objects around it accept and refuse once a capture graph
 * stands. Each test starts with Build, which leaves source, collector and renderer connected, and
 * then looks up pins and interfaces, changes the graph's state, or adds and removes filters. The
 * fixture's pins are taken by then, so a test that needs free ones adds filters of its own or
 * takes out the converter.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dshow/GraphFixture.h"

namespace {

class GraphBuildingTest : public GraphTest {};

TEST_F(GraphBuildingTest, TheCaptureGraphBuilderFindsTheCapturePinAndTheDeviceInterfaces) {
  ASSERT_TRUE(Build("Formats = RGB24 64x48@30\nProperties = Focus 0 100 1 50 3\n"));
  void* made = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER,
                             IID_ICaptureGraphBuilder2, &made),
            S_OK);
  Owned<ICaptureGraphBuilder2> builder(static_cast<ICaptureGraphBuilder2*>(made));
  ASSERT_EQ(builder->SetFiltergraph(graph_.get()), S_OK);
  // A builder takes its graph once; even the same graph is refused a second time.
  EXPECT_EQ(builder->SetFiltergraph(graph_.get()), E_UNEXPECTED);

  IPin* pin = nullptr;
  ASSERT_EQ(builder->FindPin(source_.get(), PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, FALSE,
                             0, &pin),
            S_OK);
  pin->Release();
  // Only the media type differs from the search above: the pin delivers video, so a search for a
  // stream fails.
  EXPECT_EQ(builder->FindPin(source_.get(), PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Stream, FALSE,
                             0, &pin),
            E_FAIL);
  EXPECT_EQ(builder->FindPin(source_.get(), PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, nullptr, TRUE, 0, &pin),
            E_FAIL)
      << "the capture pin is connected";

  // In DirectShow the stream configuration usually sits on the output pin and the other two
  // interfaces on the filter, so the search has to cover both.
  for (const IID* interfaceId : {&IID_IAMStreamConfig, &IID_IAMVideoProcAmp, &IID_IAMCameraControl}) {
    void* found = nullptr;
    ASSERT_EQ(builder->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, source_.get(), *interfaceId,
                                     &found),
              S_OK);
    static_cast<IUnknown*>(found)->Release();
  }
}

TEST_F(GraphBuildingTest, TheVideoWindowKeepsItsStateAndTheGraphItsState) {
  ASSERT_TRUE(Build("Formats = RGB24 64x48@30\n"));
  Owned<IVideoWindow> window = Query<IVideoWindow>(graph_.get(), IID_IVideoWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->put_Owner(0x1234), S_OK);
  EXPECT_EQ(window->put_WindowStyle(0x40000000), S_OK);
  EXPECT_EQ(window->SetWindowPosition(1, 2, 30, 40), S_OK);
  OAHWND owner = 0;
  LONG style = 0, left = 0, top = 0, width = 0, height = 0;
  EXPECT_EQ(window->get_Owner(&owner), S_OK);
  EXPECT_EQ(owner, 0x1234);
  window->get_WindowStyle(&style);
  EXPECT_EQ(style, 0x40000000);
  window->GetWindowPosition(&left, &top, &width, &height);
  EXPECT_EQ(std::vector<LONG>({left, top, width, height}), std::vector<LONG>({1, 2, 30, 40}));

  // -1 is none of the filter states, so the check below passes only if GetState wrote the value.
  OAFilterState state = -1;
  ASSERT_EQ(control_->GetState(0, &state), S_OK);
  EXPECT_EQ(state, State_Stopped);
  ASSERT_EQ(control_->Pause(), S_OK);
  control_->GetState(0, &state);
  EXPECT_EQ(state, State_Paused);
  // The graph is paused, and the result names that as the reason, not that the renderer is in the
  // graph already.
  EXPECT_EQ(graph_->AddFilter(renderer_.get(), L"again"), VFW_E_WRONG_STATE);
  ASSERT_EQ(control_->Stop(), S_OK);
  // A timeout of 0 polls without waiting, and NextEvent turns an empty queue into 0.
  EXPECT_EQ(NextEvent(0), 0) << "no event came";
}

TEST_F(GraphBuildingTest, TheDemultiplexersVideoPinConnectsToNoFilterOfRawVideo) {
  ASSERT_TRUE(Build("Formats = RGB24 64x48@30\n"));
  void* made = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_MPEG2Demultiplexer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, &made),
            S_OK);
  Owned<IBaseFilter> demux(static_cast<IBaseFilter*>(made));
  Owned<IMpeg2Demultiplexer> outputs = Query<IMpeg2Demultiplexer>(demux.get(), IID_IMpeg2Demultiplexer);
  ASSERT_NE(outputs, nullptr);

  CMediaType type;
  type.SetType(&MEDIATYPE_Video);
  type.SetSubtype(&MEDIASUBTYPE_MPEG2_VIDEO);
  type.SetFormatType(&FORMAT_MPEG2Video);
  auto* info = reinterpret_cast<MPEG2VIDEOINFO*>(type.AllocFormatBuffer(sizeof(MPEG2VIDEOINFO)));
  // The leading values are the header's own size of 40 bytes, the width and the height; the bit
  // count stays 0, as the video is compressed.
  info->hdr.bmiHeader = {40, 1440, 1080, 0, 0, 0, 0, 0, 0, 0, 0};
  // The frame time is in units of 100 ns: 10,000,000 / 333,667 is about 29.97 frames a second.
  info->hdr.AvgTimePerFrame = 333667;
  IPin* video = nullptr;
  wchar_t name[] = L"video";
  ASSERT_EQ(outputs->CreateOutputPin(&type, name, &video), S_OK);
  // The pin gets its owner before the next call, which is given the same variable and could
  // overwrite the pointer.
  Owned<IPin> videoPin(video);
  EXPECT_EQ(outputs->CreateOutputPin(&type, name, &video), VFW_E_DUPLICATE_NAME);

  Owned<IMPEG2PIDMap> map = Query<IMPEG2PIDMap>(videoPin.get(), IID_IMPEG2PIDMap);
  ASSERT_NE(map, nullptr);
  ULONG pid = 0x810;
  EXPECT_EQ(map->MapPID(1, &pid, MEDIA_ELEMENTARY_STREAM), S_OK);
  IEnumPIDMap* maps = nullptr;
  ASSERT_EQ(map->EnumPIDMap(&maps), S_OK);
  PID_MAP entry{};
  ASSERT_EQ(maps->Next(1, &entry, nullptr), S_OK);
  EXPECT_EQ(entry.ulPID, 0x810u);
  EXPECT_EQ(entry.MediaSampleContent, MEDIA_ELEMENTARY_STREAM);
  maps->Release();

  // The collector is connected already: a second collector stands for it.
  ASSERT_EQ(graph_->AddFilter(demux.get(), L"Demux"), S_OK);
  // As in the fixture, the test takes its own reference, which keeps the collector alive after the
  // graph has removed it, until the Release at the end.
  auto* collector = new FrameCollector;
  collector->AddRef();
  ASSERT_EQ(graph_->AddFilter(collector, L"Script processing 2"), S_OK);
  Owned<IPin> input = PinOf(collector, PINDIR_INPUT);
  // The pin offers MPEG-2 video and the collector accepts only uncompressed 24-bit RGB, so Connect
  // has to fail even though it may try filters in between.
  EXPECT_EQ(graph_->Connect(videoPin.get(), input.get()), VFW_E_CANNOT_CONNECT);
  EXPECT_EQ(graph_->RemoveFilter(collector), S_OK);
  EXPECT_EQ(graph_->RemoveFilter(demux.get()), S_OK);
  collector->Release();
}

TEST_F(GraphBuildingTest, AProxyOfTwentyFourBitsRefusesRgb32WithoutTheGraphsConverter) {
  ASSERT_TRUE(Build("Formats = RGB32 64x48@30\n"));
  // The converter sits between the two; taking it out leaves nothing that
  // connects directly.
  IBaseFilter* converter = nullptr;
  ASSERT_EQ(graph_->FindFilterByName(L"RGB32 converter", &converter), S_OK);
  // The converter takes no format block it cannot read whole, nor a size
  // past what a frame may have.
  Owned<IPin> converterInput = PinOf(converter, PINDIR_INPUT);
  AM_MEDIA_TYPE offered{};
  ASSERT_EQ(converterInput->ConnectionMediaType(&offered), S_OK);
  // The type is copied so that it can be altered below; the block that ConnectionMediaType handed
  // out belongs to the caller and is freed at once.
  CMediaType hostile(offered);
  FreeMediaType(offered);
  // At four bytes a pixel, a row of 1 << 30 pixels takes 2^32 bytes, which no longer fits 32 bits.
  reinterpret_cast<VIDEOINFOHEADER*>(hostile.Format())->bmiHeader.biWidth = 1 << 30;
  EXPECT_EQ(converterInput->QueryAccept(&hostile), S_FALSE);
  reinterpret_cast<VIDEOINFOHEADER*>(hostile.Format())->bmiHeader.biWidth = 0;
  EXPECT_EQ(converterInput->QueryAccept(&hostile), S_FALSE);
  hostile.cbFormat = 60;
  EXPECT_EQ(converterInput->QueryAccept(&hostile), S_FALSE);
  // Puts the true length of the block back once the refusals are checked.
  hostile.cbFormat = sizeof(VIDEOINFOHEADER);
  // Removing the converter also frees the capture pin and the collector's input, which the direct
  // connection below needs.
  EXPECT_EQ(graph_->RemoveFilter(converter), S_OK);
  converter->Release();
  Owned<IPin> capture = PinOf(source_.get(), PINDIR_OUTPUT);
  Owned<IPin> input = PinOf(collector_, PINDIR_INPUT);
  // ConnectDirect puts no filter in between, so the collector is offered RGB32 itself;
  // E_INVALIDARG is what its CheckInputType returns for anything but 24 bits.
  EXPECT_EQ(graph_->ConnectDirect(capture.get(), input.get(), nullptr), E_INVALIDARG);
}

}  // namespace
