// Opening a device: the device entry, the graph, the stream format chosen
// by size and rate or by index, and the check that the device delivers
// what was asked.
#include <cmath>
#include <cstdio>
#include <limits>

#include "grabber/FrameRate.h"
#include "grabber/VideoGrabber2.h"
#include "platform/MediaTypeHolder.h"
#include "platform/Uuids.h"

namespace capture::grabber {
namespace {

using platform::ComRef;
using platform::dshow::MediaTypeHolder;

}  // namespace

// Opens by size and rate: a capability of -1 makes SelectStreamFormat search the device's formats
// for the size. The second argument is ignored.
std::int32_t VideoGrabber2::Open(std::int32_t device, std::int32_t, float rate, std::int32_t width,
                                 std::int32_t height, IVideoCallback* sink) {
  return OpenDevice(device, rate, width, height, sink, FormatRequest{-1});
}

// Opens the format at index `capability`. Size and rate do not choose the format here, but the
// entry must still equal them afterwards or the open fails with -1. A negative index acts as Open
// does.
std::int32_t VideoGrabber2::OpenByCapability(std::int32_t device, std::int32_t,
                                             std::int32_t capability, float rate,
                                             std::int32_t width, std::int32_t height,
                                             IVideoCallback* sink) {
  return OpenDevice(device, rate, width, height, sink, FormatRequest{capability});
}

// Both ways of opening run through here, in a fixed order: the request goes into the device's list
// entry, the device's filter joins the graph, SelectStreamFormat updates the entry from the format
// in force, and the entry is compared with the request before the rest of the graph is built.
// Gives -1 for an unknown device, one in use or a format not delivered, a failed HRESULT from COM,
// and otherwise BuildCaptureGraph's result.
std::int32_t VideoGrabber2::OpenDevice(std::int32_t device, float rate, std::int32_t width,
                                       std::int32_t height, IVideoCallback* sink,
                                       FormatRequest request) {
  CaptureDeviceList& list = CaptureDeviceList::Instance();
  if (!list.Holds(device) || list.Entry(device).inUse != 0) return -1;
  openDevice_ = device;
  sink_ = sink;
  sourceId_ = FrameSourceId{device, 0};
  CaptureDeviceEntry& entry = list.Entry(device);
  entry.width = width;
  entry.height = height;
  // The hook is a static function, so the grabber's own address travels beside it; the grabber
  // must outlive the last call of the hook.
  entry.frameHook = &VideoGrabber2::OnProxySample;
  entry.hookData = reinterpret_cast<LONG_PTR>(this);
  entry.rate = rate;

  if (!graph_) {
    HRESULT made = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IGraphBuilder, graph_.PutVoid());
    if (FAILED(made)) return made;
    made = CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER,
                            IID_ICaptureGraphBuilder2, builder_.PutVoid());
    if (FAILED(made)) return made;
    made = builder_->SetFiltergraph(graph_.Get());
    if (FAILED(made)) return made;
  }
  wchar_t name[32];
  std::swprintf(name, 32, L"Video Source %d", device);
  const HRESULT added = graph_->AddFilter(list.Filter(device), name);
  if (FAILED(added)) return added;

  // Asked for 30 by size, the device is set to 10,000,000 / 30 = 333,333 units, which reads back
  // as about 30.00003. The margin of 0.01 absorbs that, while by index the rate has to be exactly
  // equal.
  SelectStreamFormat(request);
  // The height compares without its sign, as the capabilities list it, so
  // that a device delivering rows top first opens at its listed size.
  const bool delivered = request.capability < 0
                             ? entry.width == width && std::abs(entry.height) == std::abs(height) &&
                                   std::fabs(entry.rate - rate) < 0.01f
                             : entry.width == width && std::abs(entry.height) == std::abs(height) &&
                                   entry.rate == rate;
  if (!delivered) return -1;

  if (!control_) {
    const HRESULT got = graph_->QueryInterface(IID_IMediaControl, control_.PutVoid());
    if (FAILED(got)) return got;
  }
  const std::int32_t built = BuildCaptureGraph();
  // Marked only once the graph stands, because a nonzero inUse refuses the next open of this
  // device.
  if (built == 0) entry.inUse = 1;
  return built;
}

// Reads the wanted size and rate from the open device's entry and leaves the outcome there too. It
// reports no failure itself: without a stream configuration interface the entry simply keeps the
// request.
void VideoGrabber2::SelectStreamFormat(FormatRequest request) {
  CaptureDeviceList& list = CaptureDeviceList::Instance();
  CaptureDeviceEntry& entry = list.Entry(openDevice_);
  ComRef<IAMStreamConfig> config;
  if (FAILED(builder_->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video,
                                     list.Filter(openDevice_), IID_IAMStreamConfig,
                                     config.PutVoid())) ||
      !config) {
    return;
  }
  if (request.capability < 0) {
    int count = 0;
    int size = 0;
    config->GetNumberOfCapabilities(&count, &size);
    std::int32_t mostBits = 0;
    std::uint32_t leastCompression = std::numeric_limits<std::int32_t>::max();
    MediaTypeHolder chosen;
    for (int index = 0; index < count; ++index) {
      MediaTypeHolder type;
      VIDEO_STREAM_CONFIG_CAPS caps{};
      if (FAILED(config->GetStreamCaps(index, type.Put(), reinterpret_cast<BYTE*>(&caps)))) {
        continue;
      }
      const VIDEOINFOHEADER* info =
          IsEqualGUID(type->formattype, FORMAT_VideoInfo) ? VideoInfoOf(*type) : nullptr;
      // With >= an entry as deep as the deepest so far stays in the running, so that compression
      // can decide; a shallower one is passed over.
      if (info != nullptr && info->bmiHeader.biWidth == entry.width &&
          std::abs(info->bmiHeader.biHeight) == std::abs(entry.height) &&
          info->bmiHeader.biBitCount >= mostBits) {
        mostBits = info->bmiHeader.biBitCount;
        // The uncompressed form (0) wins over any FOURCC at the same depth.
        if (info->bmiHeader.biCompression < leastCompression) {
          leastCompression = info->bmiHeader.biCompression;
          chosen = std::move(type);
        }
      }
    }
    if (chosen) {
      auto* info = reinterpret_cast<VIDEOINFOHEADER*>(chosen->pbFormat);
      // The listed format carries a frame time of its own, so the wanted one is written in before
      // SetFormat. A rate of 0 becomes 0 units, which RateOf turns back into 0.
      info->AvgTimePerFrame =
          entry.rate > 0 ? static_cast<REFERENCE_TIME>(kReferenceTimePerSecond / entry.rate) : 0;
      config->SetFormat(chosen.Get());
    }
  } else {
    MediaTypeHolder type;
    VIDEO_STREAM_CONFIG_CAPS caps{};
    if (SUCCEEDED(config->GetStreamCaps(request.capability, type.Put(),
                                        reinterpret_cast<BYTE*>(&caps)))) {
      config->SetFormat(type.Get());
    }
  }
  // The entry takes its values from the format the device now reports, not from the one passed to
  // SetFormat, so an adjusted format shows in OpenDevice's comparison. 88 bytes is the size of a
  // bare VIDEOINFOHEADER.
  MediaTypeHolder current;
  if (SUCCEEDED(config->GetFormat(current.Put())) && current) {
    if (IsEqualGUID(current->formattype, FORMAT_VideoInfo) && current->cbFormat == 88 &&
        current->pbFormat != nullptr) {
      const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(current->pbFormat);
      entry.width = info->bmiHeader.biWidth;
      entry.height = info->bmiHeader.biHeight;
      entry.bitsPerPixel = info->bmiHeader.biBitCount;
      entry.compression = static_cast<std::int32_t>(info->bmiHeader.biCompression);
      entry.rate = RateOf(info->AvgTimePerFrame);
    }
  }
}

}  // namespace capture::grabber
