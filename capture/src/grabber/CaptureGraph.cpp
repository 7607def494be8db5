// The grabber's private graph: device (through the MPEG-2 demultiplexer
// for a transport-stream device) -> pass-through filter -> null renderer,
// run, stopped and taken apart.
#include "grabber/Mpeg2VideoType.h"
#include "grabber/VideoGrabber2.h"
#include "platform/Uuids.h"
#include "proxy/GraphObjects.h"

namespace capture::grabber {
namespace {

using proxy::FirstPin;
using proxy::ReleaseAndClear;

constexpr ULONG kVideoPacketId = 0x810;

}  // namespace

IPin* VideoGrabber2::CapturePin(const GUID* type) {
  IPin* pin = nullptr;
  IBaseFilter* device = CaptureDeviceList::Instance().Filter(openDevice_);
  if (FAILED(
          builder_->FindPin(device, PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, type, FALSE, 0, &pin))) {
    return nullptr;
  }
  return pin;
}

std::int32_t VideoGrabber2::BuildMpeg2Branch(IPin** videoPin) {
  HRESULT result = CoCreateInstance(CLSID_MPEG2Demultiplexer, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IBaseFilter, reinterpret_cast<void**>(&demultiplexer_));
  if (FAILED(result)) {
    demultiplexer_ = nullptr;
    return result;
  }
  IMpeg2Demultiplexer* demux = nullptr;
  result =
      demultiplexer_->QueryInterface(IID_IMpeg2Demultiplexer, reinterpret_cast<void**>(&demux));
  if (FAILED(result)) return result;
  AM_MEDIA_TYPE type;
  if (!MakeMpeg2VideoType(type)) {
    demux->Release();
    return E_OUTOFMEMORY;
  }
  wchar_t pinName[] = L"video";
  result = demux->CreateOutputPin(&type, pinName, videoPin);
  FreeMediaType(type);
  demux->Release();
  if (FAILED(result)) return result;
  IMPEG2PIDMap* map = nullptr;
  result = (*videoPin)->QueryInterface(IID_IMPEG2PIDMap, reinterpret_cast<void**>(&map));
  if (FAILED(result)) return result;
  ULONG packetId = kVideoPacketId;
  result = map->MapPID(1, &packetId, MEDIA_ELEMENTARY_STREAM);
  map->Release();
  if (FAILED(result)) return result;
  result = graph_->AddFilter(demultiplexer_, L"Demux");
  if (FAILED(result)) return result;
  IPin* demuxIn = FirstPin(demultiplexer_, PINDIR_INPUT);
  if (demuxIn == nullptr) return -1;
  IPin* capture = CapturePin(&MEDIATYPE_Video);
  if (capture == nullptr) capture = CapturePin(&MEDIATYPE_Stream);
  result = capture != nullptr ? graph_->Connect(capture, demuxIn) : E_FAIL;
  if (capture != nullptr) capture->Release();
  demuxIn->Release();
  return FAILED(result) ? result : 0;
}

std::int32_t VideoGrabber2::BuildCaptureGraph() {
  const CaptureDeviceEntry& entry = CaptureDeviceList::Instance().Entry(openDevice_);
  proxy::ProxyTransform* filter = proxy::ProxyTransform::Create();
  if (filter == nullptr) return E_OUTOFMEMORY;
  ReleaseAndClear(proxy_);
  proxy_ = filter;
  proxy_->SetCallback(entry.frameHook, nullptr, entry.hookData);
  if (videoWindow_ == nullptr &&
      FAILED(graph_->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&videoWindow_)))) {
    videoWindow_ = nullptr;
  }
  IBaseFilter* proxyFilter = filter;

  IPin* upstream = nullptr;
  if (entry.width == kTransportWidth && entry.height == kTransportHeight) {
    const std::int32_t branch = BuildMpeg2Branch(&upstream);
    if (branch != 0) {
      if (upstream != nullptr) upstream->Release();
      return branch;
    }
  } else {
    upstream = CapturePin(&MEDIATYPE_Video);
  }
  HRESULT result = graph_->AddFilter(proxyFilter, L"Script processing");
  IPin* proxyIn = FirstPin(proxyFilter, PINDIR_INPUT);
  IPin* proxyOut = FirstPin(proxyFilter, PINDIR_OUTPUT);
  if (SUCCEEDED(result) && upstream != nullptr && proxyIn != nullptr && proxyOut != nullptr) {
    // The graph puts in the decoders and converters that reach 24-bit RGB.
    result = graph_->Connect(upstream, proxyIn);
    IBaseFilter* renderer = nullptr;
    if (SUCCEEDED(result)) {
      result = CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                reinterpret_cast<void**>(&renderer));
    }
    if (SUCCEEDED(result)) result = graph_->AddFilter(renderer, L"NULL renderer");
    if (SUCCEEDED(result)) result = graph_->Render(proxyOut);
    if (renderer != nullptr) renderer->Release();
  }
  for (IPin* pin : {upstream, proxyIn, proxyOut}) {
    if (pin != nullptr) pin->Release();
  }
  return FAILED(result) ? result : 0;
}

void VideoGrabber2::FindPropertyInterfaces() {
  IBaseFilter* device = CaptureDeviceList::Instance().Filter(openDevice_);
  if (FAILED(builder_->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, device,
                                     IID_IAMVideoProcAmp,
                                     reinterpret_cast<void**>(&videoProcAmp_)))) {
    videoProcAmp_ = nullptr;
  }
  if (FAILED(builder_->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, device,
                                     IID_IAMCameraControl,
                                     reinterpret_cast<void**>(&cameraControl_)))) {
    cameraControl_ = nullptr;
  }
}

void VideoGrabber2::ReleasePropertyInterfaces() {
  ReleaseAndClear(videoProcAmp_);
  ReleaseAndClear(cameraControl_);
}

std::int32_t VideoGrabber2::Run() {
  if (control_ == nullptr) return -2;
  if (proxy_ == nullptr) return -1;
  IPin* output = FirstPin(static_cast<proxy::ProxyTransform*>(proxy_), PINDIR_OUTPUT);
  if (output == nullptr) return -1;
  output->Release();
  ReleasePropertyInterfaces();
  FindPropertyInterfaces();
  return control_->Run();
}

std::int32_t VideoGrabber2::Stop() {
  if (control_ == nullptr) return 0;
  ReleasePropertyInterfaces();
  OAFilterState state = State_Stopped;
  control_->GetState(0, &state);
  if (state == State_Stopped) return 0;
  control_->StopWhenReady();
  if (videoWindow_ != nullptr) {
    videoWindow_->put_Visible(FALSE);
    videoWindow_->put_Owner(0);
    videoWindow_->put_MessageDrain(0);
    ReleaseAndClear(videoWindow_);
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

void VideoGrabber2::RemoveDownstream(IBaseFilter* filter) {
  IEnumPins* pins = nullptr;
  if (FAILED(filter->EnumPins(&pins))) return;
  IPin* pin = nullptr;
  while (pins->Next(1, &pin, nullptr) == S_OK) {
    PIN_DIRECTION direction;
    IPin* connected = nullptr;
    if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT &&
        pin->ConnectedTo(&connected) == S_OK) {
      PIN_INFO info{};
      if (SUCCEEDED(connected->QueryPinInfo(&info)) && info.pFilter != nullptr) {
        RemoveDownstream(info.pFilter);
        graph_->Disconnect(connected);
        graph_->Disconnect(pin);
        graph_->RemoveFilter(info.pFilter);
        info.pFilter->Release();
      }
      connected->Release();
    }
    pin->Release();
  }
  pins->Release();
}

void VideoGrabber2::Close() {
  if (openDevice_ >= 0) {
    Stop();
    CaptureDeviceList& list = CaptureDeviceList::Instance();
    if (graph_ != nullptr) {
      RemoveDownstream(list.Filter(openDevice_));
      graph_->RemoveFilter(list.Filter(openDevice_));
    }
    list.Entry(openDevice_).inUse = 0;
    openDevice_ = -1;
  }
  ReleasePropertyInterfaces();
  ReleaseAndClear(control_);
  ReleaseAndClear(proxy_);
  ReleaseAndClear(demultiplexer_);
  ReleaseAndClear(videoWindow_);
  ReleaseAndClear(builder_);
  ReleaseAndClear(graph_);
}

}  // namespace capture::grabber
