// The grabber's private graph: device (through the MPEG-2 demultiplexer
// for a transport-stream device) -> pass-through filter -> null renderer,
// run, stopped and taken apart.
#include "grabber/Mpeg2VideoType.h"
#include "grabber/VideoGrabber2.h"
#include "platform/PinWalk.h"
#include "platform/Uuids.h"

namespace capture::grabber {
namespace {

using platform::ComRef;
using platform::dshow::ConnectedPin;
using platform::dshow::FilterOfPin;
using platform::dshow::FirstPin;
using platform::dshow::ForEachPin;

constexpr ULONG kVideoPacketId = 0x810;

}  // namespace

// Takes the first output pin of the open device in the capture category that offers the given
// type, whether or not it is already connected (the FALSE argument). Null means there is none,
// which callers have to check.
ComRef<IPin> VideoGrabber2::CapturePin(const GUID* type) {
  ComRef<IPin> pin;
  IBaseFilter* device = CaptureDeviceList::Instance().Filter(openDevice_);
  if (FAILED(builder_->FindPin(device, PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, type, FALSE, 0,
                               pin.Put()))) {
    return nullptr;
  }
  return pin;
}

// On success videoPin is the demultiplexer's new video output, which the caller connects onward.
// The result is exactly 0 on success, with other success codes folded into it, because the caller
// takes any other value as a failure.
std::int32_t VideoGrabber2::BuildMpeg2Branch(ComRef<IPin>& videoPin) {
  HRESULT result = CoCreateInstance(CLSID_MPEG2Demultiplexer, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IBaseFilter, demultiplexer_.PutVoid());
  if (FAILED(result)) return result;
  ComRef<IMpeg2Demultiplexer> demux;
  result = demultiplexer_->QueryInterface(IID_IMpeg2Demultiplexer, demux.PutVoid());
  if (FAILED(result)) return result;
  CMediaType type;
  if (!MakeMpeg2VideoType(type)) return E_OUTOFMEMORY;
  wchar_t pinName[] = L"video";
  result = demux->CreateOutputPin(&type, pinName, videoPin.Put());
  if (FAILED(result)) return result;
  ComRef<IMPEG2PIDMap> map;
  result = videoPin->QueryInterface(IID_IMPEG2PIDMap, map.PutVoid());
  if (FAILED(result)) return result;
  ULONG packetId = kVideoPacketId;
  result = map->MapPID(1, &packetId, MEDIA_ELEMENTARY_STREAM);
  if (FAILED(result)) return result;
  // Both filters have to be in the graph before their pins can be connected.
  result = graph_->AddFilter(demultiplexer_.Get(), L"Demux");
  if (FAILED(result)) return result;
  const ComRef<IPin> demuxIn = FirstPin(*demultiplexer_, PINDIR_INPUT);
  if (!demuxIn) return -1;
  ComRef<IPin> capture = CapturePin(&MEDIATYPE_Video);
  if (!capture) capture = CapturePin(&MEDIATYPE_Stream);
  result = capture ? graph_->Connect(capture.Get(), demuxIn.Get()) : E_FAIL;
  return FAILED(result) ? result : 0;
}

std::int32_t VideoGrabber2::BuildCaptureGraph() {
  const CaptureDeviceEntry& entry = CaptureDeviceList::Instance().Entry(openDevice_);
  auto filter = ComRef<proxy::ProxyTransform>::Adopt(proxy::ProxyTransform::Create());
  if (!filter) return E_OUTOFMEMORY;
  proxy_ = std::move(filter);
  // The hook is set before any pin is connected, so it is in place by the time samples flow. The
  // hook data comes back with each call, and OnProxySample casts it to the grabber.
  proxy_->SetCallback(entry.frameHook, nullptr, entry.hookData);
  if (!videoWindow_) graph_->QueryInterface(IID_IVideoWindow, videoWindow_.PutVoid());

  ComRef<IPin> upstream;
  // The entry's picture size alone selects the route through the demultiplexer.
  if (entry.width == kTransportWidth && entry.height == kTransportHeight) {
    const std::int32_t branch = BuildMpeg2Branch(upstream);
    if (branch != 0) return branch;
  } else {
    upstream = CapturePin(&MEDIATYPE_Video);
  }
  HRESULT result = graph_->AddFilter(proxy_.Get(), L"Script processing");
  const ComRef<IPin> proxyIn = FirstPin(*proxy_, PINDIR_INPUT);
  const ComRef<IPin> proxyOut = FirstPin(*proxy_, PINDIR_OUTPUT);
  if (SUCCEEDED(result) && upstream && proxyIn && proxyOut) {
    // The graph puts in the decoders and converters that reach 24-bit RGB.
    result = graph_->Connect(upstream.Get(), proxyIn.Get());
    ComRef<IBaseFilter> renderer;
    if (SUCCEEDED(result)) {
      result = CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                renderer.PutVoid());
    }
    // The null renderer goes in before Render, which tries filters already in the graph first; the
    // stream then ends there and needs no video window.
    if (SUCCEEDED(result)) result = graph_->AddFilter(renderer.Get(), L"NULL renderer");
    if (SUCCEEDED(result)) result = graph_->Render(proxyOut.Get());
  }
  return FAILED(result) ? result : 0;
}

// The results are ignored on purpose: a device may lack either interface, and the graph runs
// without them.
void VideoGrabber2::FindPropertyInterfaces() {
  IBaseFilter* device = CaptureDeviceList::Instance().Filter(openDevice_);
  builder_->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, device, IID_IAMVideoProcAmp,
                          videoProcAmp_.PutVoid());
  builder_->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, device, IID_IAMCameraControl,
                          cameraControl_.PutVoid());
}

void VideoGrabber2::ReleasePropertyInterfaces() {
  videoProcAmp_.Reset();
  cameraControl_.Reset();
}

// Returns -2 without a graph control, -1 without a pass-through filter that has an output pin, and
// otherwise the HRESULT of the graph's own Run, which can be S_FALSE while the change of state is
// still under way.
std::int32_t VideoGrabber2::Run() {
  if (control_ == nullptr) return -2;
  if (!proxy_ || !FirstPin(*proxy_, PINDIR_OUTPUT)) return -1;
  ReleasePropertyInterfaces();
  FindPropertyInterfaces();
  return control_->Run();
}

std::int32_t VideoGrabber2::Stop() {
  if (control_ == nullptr) return 0;
  ReleasePropertyInterfaces();
  // With a timeout of 0 GetState does not wait for a pending change, and the initial value makes a
  // failed query count as stopped.
  OAFilterState state = State_Stopped;
  control_->GetState(0, &state);
  if (state == State_Stopped) return 0;
  control_->StopWhenReady();
  if (videoWindow_ != nullptr) {
    // Hidden before the owner is cleared, since a video window without an owner would otherwise
    // show up as a top-level window.
    videoWindow_->put_Visible(FALSE);
    videoWindow_->put_Owner(0);
    videoWindow_->put_MessageDrain(0);
    videoWindow_.Reset();
  }
  return 0;
}

std::int32_t VideoGrabber2::Pause() {
  if (control_ == nullptr) return 0;
  OAFilterState state = State_Stopped;
  control_->GetState(0, &state);
  if (state != State_Stopped) control_->Pause();
  return 0;
}

std::int32_t VideoGrabber2::Resume() {
  if (control_ == nullptr) return 0;
  OAFilterState state = State_Stopped;
  control_->GetState(0, &state);
  return state == State_Stopped ? control_->Run() : 0;
}

// Works depth first, so the far end goes first: for device -> demultiplexer -> pass-through ->
// renderer it removes the renderer, then the pass-through filter, then the demultiplexer. Walking
// the connections also finds the decoders and converters the graph put in by itself. The filter
// passed in stays in the graph.
void VideoGrabber2::RemoveDownstream(IBaseFilter* filter) {
  ForEachPin(*filter, PINDIR_OUTPUT, [&](IPin& pin) {
    const ComRef<IPin> connected = ConnectedPin(pin);
    const ComRef<IBaseFilter> next = connected ? FilterOfPin(*connected) : nullptr;
    if (!next) return;
    RemoveDownstream(next.Get());
    // Disconnect breaks only the side it is called on, so both pins need it.
    graph_->Disconnect(connected.Get());
    graph_->Disconnect(&pin);
    graph_->RemoveFilter(next.Get());
  });
}

void VideoGrabber2::Close() {
  if (openDevice_ >= 0) {
    Stop();
    CaptureDeviceList& list = CaptureDeviceList::Instance();
    if (graph_ != nullptr) {
      RemoveDownstream(list.Filter(openDevice_));
      // Only the graph lets go of the device filter; the shared list keeps its reference, so the
      // device can be opened again.
      graph_->RemoveFilter(list.Filter(openDevice_));
    }
    list.Entry(openDevice_).inUse = 0;
    openDevice_ = -1;
  }
  // Runs even when no device is open, so a partly built graph is released too. The graph goes
  // last, after the references to what was obtained from it or placed in it.
  ReleasePropertyInterfaces();
  control_.Reset();
  proxy_.Reset();
  demultiplexer_.Reset();
  videoWindow_.Reset();
  builder_.Reset();
  graph_.Reset();
}

}  // namespace capture::grabber
