// The pass-through filter on its own (type checks, interfaces, callback
// swap) and inside a synthetic camera's graph, where every frame reaches
// the callback with its format and length and goes on unchanged.
#include <atomic>
#include <cstring>
#include <memory>

#include "platform/dshow/GraphFixture.h"
#include "proxy/ProxyTransform.h"

namespace {

using capture::proxy::IID_IProxyTransform;
using capture::proxy::IProxyTransform;
using capture::proxy::ProxySample;
using capture::proxy::ProxyTransform;
using capture::proxy::ProxyTransformCallback;

// A video-info media type of the bitmap header's fields.
CMediaType VideoType(WORD bits, DWORD compression, LONG height = 480, int formatBytes = 88) {
  CMediaType type(&MEDIATYPE_Video);
  type.SetFormatType(&FORMAT_VideoInfo);
  auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.AllocFormatBuffer(formatBytes));
  std::memset(info, 0, formatBytes);
  // The bitmap header starts at byte 48 of a VIDEOINFOHEADER and is 40 bytes long, so its fields
  // fit only in a block of at least 88 bytes. A shorter block stays all zero, as writing the
  // fields would run past its end.
  if (formatBytes >= 88) {
    info->bmiHeader.biSize = 40;
    info->bmiHeader.biWidth = 640;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biBitCount = bits;
    info->bmiHeader.biCompression = compression;
  }
  return type;
}

// The filter is reference counted, so its owner gives back one reference instead of deleting it. A
// graph that still holds the filter keeps it alive.
struct FilterDeleter {
  void operator()(ProxyTransform* filter) const { filter->Release(); }
};
using OwnedFilter = std::unique_ptr<ProxyTransform, FilterDeleter>;

// Gives each test a new filter, so that no callback or connection carries over from another test.
class ProxyTransformTest : public GraphTest {
 protected:
  OwnedFilter filter_{ProxyTransform::Create()};
};

TEST_F(ProxyTransformTest, AcceptsOnlyUncompressed24BitVideoInfo) {
  constexpr DWORD kYuy2 = 0x32595559;
  // A negative height means rows stored top first, and both row orders are accepted. The refused
  // cases show that bit depth, compression and block length each count: 24 bits with a FOURCC
  // fails, and so does a block of 40 bytes.
  struct Case {
    const char* what;
    CMediaType type;
    HRESULT expected;
  } cases[] = {
      {"24-bit RGB", VideoType(24, BI_RGB), S_OK},
      {"top-down 24-bit RGB", VideoType(24, BI_RGB, -480), S_OK},
      {"32-bit RGB", VideoType(32, BI_RGB), E_INVALIDARG},
      {"24 bits with a FOURCC", VideoType(24, kYuy2), E_INVALIDARG},
      {"block too short", VideoType(24, BI_RGB, 480, 40), E_INVALIDARG},
  };
  cases[4].type.SetFormatType(&FORMAT_VideoInfo);
  for (const Case& c : cases) EXPECT_EQ(filter_->CheckInputType(&c.type), c.expected) << c.what;

  CMediaType noFormat = VideoType(24, BI_RGB);
  // The format block stays valid and only its type changes, so the refusal comes from the format
  // type.
  noFormat.SetFormatType(&GUID_NULL);
  EXPECT_EQ(filter_->CheckInputType(&noFormat), E_INVALIDARG);
}

TEST_F(ProxyTransformTest, OutputMustRepeatTheInputBitmapHeader) {
  const CMediaType in = VideoType(24, BI_RGB);
  EXPECT_EQ(filter_->CheckTransform(&in, &in), S_OK);
  // Only the sign of the height differs. The filter passes the bytes on as they came, so an output
  // with the other row order would show the picture upside down.
  const CMediaType flipped = VideoType(24, BI_RGB, -480);
  EXPECT_EQ(filter_->CheckTransform(&in, &flipped), E_INVALIDARG);
  const CMediaType badInput = VideoType(32, BI_RGB);
  // Input and output are equal here, yet the pair is refused because the input type itself is not
  // acceptable.
  EXPECT_EQ(filter_->CheckTransform(&badInput, &badInput), E_INVALIDARG);
  CMediaType otherFormat = VideoType(24, BI_RGB);
  otherFormat.SetFormatType(&GUID_NULL);
  EXPECT_EQ(filter_->CheckTransform(&in, &otherFormat), E_INVALIDARG);
}

TEST_F(ProxyTransformTest, UnconnectedFilterOffersNoTypeAndNoBuffers) {
  CMediaType type;
  // The output type and the buffer size follow from the input connection. Without one, both calls
  // answer E_UNEXPECTED, and DecideBufferSize does so even with null arguments.
  EXPECT_EQ(filter_->GetMediaType(0, &type), E_UNEXPECTED);
  EXPECT_EQ(filter_->DecideBufferSize(nullptr, nullptr), E_UNEXPECTED);
}

TEST_F(ProxyTransformTest, AnswersItsInterfacesAndNamesOnePage) {
  // Each query starts from the interface the last one returned, proxy to pages to base filter,
  // which shows that they all belong to one COM object.
  Owned<IProxyTransform> proxy =
      Query<IProxyTransform>(static_cast<IProxyTransform*>(filter_.get()), IID_IProxyTransform);
  ASSERT_NE(proxy, nullptr);
  Owned<ISpecifyPropertyPages> pages =
      Query<ISpecifyPropertyPages>(proxy.get(), IID_ISpecifyPropertyPages);
  ASSERT_NE(pages, nullptr);
  Owned<IBaseFilter> base = Query<IBaseFilter>(pages.get(), IID_IBaseFilter);
  ASSERT_NE(base, nullptr);
  CLSID classId{};
  ASSERT_EQ(base->GetClassID(&classId), S_OK);
  EXPECT_TRUE(IsEqualGUID(classId, capture::proxy::CLSID_ProxyTransform));

  CAUUID named{};
  ASSERT_EQ(pages->GetPages(&named), S_OK);
  ASSERT_EQ(named.cElems, 1u);
  EXPECT_TRUE(IsEqualGUID(named.pElems[0], capture::proxy::CLSID_ProxyTransformPage));
  // GetPages allocates the array with the COM task allocator, and the caller has to free it.
  CoTaskMemFree(named.pElems);
}

TEST_F(ProxyTransformTest, PreviewIsNeverBuiltBecauseTheClassIsNotRegistered) {
  WriteCamera("camera", "FriendlyName = Preview\nFormats = RGB24 320x240@30\nScene = pattern\n");
  // S_OK does not say that a preview exists; a missing preview class is no error for the caller.
  EXPECT_EQ(filter_->BuildPreview(), S_OK);
  // Not built: running and stopping do nothing and still answer 0.
  EXPECT_EQ(filter_->RunPreview(nullptr), S_OK);
  EXPECT_EQ(filter_->StopPreview(), S_OK);
}

// What the callback saw, shared with the streaming thread.
struct Seen {
  // Atomic because the streaming thread writes these fields while the test's thread may read them.
  std::atomic<int> samples{0};
  std::atomic<LONG> length{0};
  std::atomic<LONG> height{0};
  std::atomic<WORD> bits{0};
};

// The user data is the address of a Seen, which has to outlive the delivery of frames. The values
// are copied out during the call and the sample pointer is not kept. The count goes up last, so
// whoever sees it rise finds the other fields already filled in.
void Record(const ProxySample* sample, LONG_PTR userData) {
  auto* seen = reinterpret_cast<Seen*>(userData);
  seen->length = sample->length;
  seen->height = sample->format->bmiHeader.biHeight;
  seen->bits = sample->format->bmiHeader.biBitCount;
  ++seen->samples;
}

// A second callback to tell apart from Record; the swap test needs only its address.
void Ignore(const ProxySample*, LONG_PTR) {}

TEST_F(ProxyTransformTest, SetCallbackHandsBackThePreviousOneAndBothSlotsAgree) {
  // Starts as something other than null, so that the null seen below must have been written by
  // SetCallback.
  ProxyTransformCallback old = Ignore;
  EXPECT_EQ(filter_->SetCallback(Record, &old, 0), S_OK);
  EXPECT_EQ(old, nullptr);
  // Gets back what the other slot stored, so both set the same single callback.
  EXPECT_EQ(filter_->SetCallbackAgain(Ignore, &old, 0), S_OK);
  EXPECT_EQ(old, Record);
  // The place for the previous callback may be null when the caller does not want it.
  EXPECT_EQ(filter_->SetCallback(nullptr, nullptr, 0), S_OK);
  EXPECT_EQ(filter_->SetCallback(nullptr, &old, 0), S_OK);
  EXPECT_EQ(old, nullptr);
}

// A synthetic camera's graph with the filter in front of the collector:
// source -> filter -> collector -> null renderer; the collector sees what
// the filter passed on.
class ProxyInGraphTest : public ProxyTransformTest {
 protected:
  // Answers false when the camera or the graph is missing or when any expectation has failed, so a
  // test asserts the result before it runs the graph.
  bool BuildThroughProxy() {
    source_ = OnlyCamera("FriendlyName = Pattern\nFormats = RGB24 320x240@30\nScene = pattern\n");
    if (source_ == nullptr) return false;
    graph_.reset(MakeGraph());
    if (graph_ == nullptr) return false;
    control_ = Query<IMediaControl>(graph_.get(), IID_IMediaControl);
    collector_ = new FrameCollector;
    // The fixture's own reference, apart from those the graph takes.
    collector_->AddRef();
    EXPECT_EQ(graph_->AddFilter(source_.get(), L"Video Source 0"), S_OK);
    EXPECT_EQ(graph_->AddFilter(filter_.get(), L"RAWPTcapt"), S_OK);
    EXPECT_EQ(graph_->AddFilter(collector_, L"collector"), S_OK);
    void* renderer = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               &renderer),
              S_OK);
    renderer_.reset(static_cast<IBaseFilter*>(renderer));
    EXPECT_EQ(graph_->AddFilter(renderer_.get(), L"NULL renderer"), S_OK);
    // The source is connected first because the filter has no output type to offer until its input
    // is connected. Both filters must already be in the graph.
    EXPECT_EQ(graph_->Connect(PinOf(source_.get(), PINDIR_OUTPUT).get(),
                              PinOf(filter_.get(), PINDIR_INPUT).get()),
              S_OK);
    EXPECT_EQ(graph_->Connect(PinOf(filter_.get(), PINDIR_OUTPUT).get(),
                              PinOf(collector_, PINDIR_INPUT).get()),
              S_OK);
    // Render tries the filters already in the graph, which is why the null renderer was added
    // beforehand.
    EXPECT_EQ(graph_->Render(PinOf(collector_, PINDIR_OUTPUT).get()), S_OK);
    return !HasFailure();
  }

  // The pointer stays null when the graph cannot be created, and BuildThroughProxy checks for
  // that.
  static IGraphBuilder* MakeGraph() {
    void* graph = nullptr;
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, &graph);
    return static_cast<IGraphBuilder*>(graph);
  }
};

TEST_F(ProxyInGraphTest, EveryFrameReachesTheCallbackAndPassesUnchanged) {
  ASSERT_TRUE(BuildThroughProxy());
  Seen seen;
  filter_->SetCallback(Record, nullptr, reinterpret_cast<LONG_PTR>(&seen));
  ASSERT_EQ(control_->Run(), S_OK);
  const std::vector<SeenFrame> frames = collector_->WaitFor(5);
  // Stopped before the values are compared, so no callback changes them meanwhile or writes to
  // `seen` after the test has returned.
  control_->Stop();
  ASSERT_GE(frames.size(), 5u);
  EXPECT_GE(seen.samples.load(), 5);
  // Three bytes for each pixel: 320 x 240 x 3 = 230400.
  EXPECT_EQ(seen.length.load(), 320 * 240 * 3);
  // The sign only tells the row order, which this test leaves open.
  EXPECT_EQ(std::abs(seen.height.load()), 240);
  EXPECT_EQ(seen.bits.load(), 24);
  // The pattern's counter rises through the filter: the bytes went on as they came.
  for (std::size_t i = 1; i < frames.size(); ++i)
    EXPECT_GT(frames[i].counter, frames[i - 1].counter);
}

TEST_F(ProxyInGraphTest, ClearedCallbackStopsDeliveryWhileFramesStillFlow) {
  ASSERT_TRUE(BuildThroughProxy());
  Seen seen;
  filter_->SetCallback(Record, nullptr, reinterpret_cast<LONG_PTR>(&seen));
  // Cleared before the graph runs, so even one recorded sample would mean that the old callback
  // was still in use. The frames at the collector show that the filter passes them on without any
  // callback.
  filter_->SetCallback(nullptr, nullptr, 0);
  ASSERT_EQ(control_->Run(), S_OK);
  EXPECT_GE(collector_->WaitFor(3).size(), 3u);
  control_->Stop();
  EXPECT_EQ(seen.samples.load(), 0);
}

}  // namespace
