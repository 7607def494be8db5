// The filter's own preview: the first video device through a second
// instance of this filter, shown in a caller's window. The second instance
// is created through COM by class, so the preview builds only where the
// class is registered; the module registers none, and nothing else in the
// system uses the preview.
#include "platform/Uuids.h"
#include "platform/WinUser.h"
#include "proxy/GraphObjects.h"
#include "proxy/ProxyTransform.h"

namespace capture::proxy {
namespace {

constexpr LONG kPreviewEventMessage = 1037;

template <typename Interface>
Interface* QueryOf(IUnknown* object, REFIID interfaceId) {
  void* found = nullptr;
  return SUCCEEDED(object->QueryInterface(interfaceId, &found)) ? static_cast<Interface*>(found)
                                                                : nullptr;
}

// The first moniker of the video input category; NULL when there is none.
IMoniker* FirstVideoDevice() {
  void* made = nullptr;
  if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                              IID_ICreateDevEnum, &made))) {
    return nullptr;
  }
  auto* devices = static_cast<ICreateDevEnum*>(made);
  IEnumMoniker* monikers = nullptr;
  IMoniker* moniker = nullptr;
  if (devices->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &monikers, 0) == S_OK) {
    ULONG fetched = 0;
    if (monikers->Next(1, &moniker, &fetched) != S_OK || fetched != 1) moniker = nullptr;
    monikers->Release();
  }
  devices->Release();
  return moniker;
}

}  // namespace

HRESULT ProxyTransform::BuildPreview() {
  CoInitialize(nullptr);
  const bool built = FindPreviewSource() && BuildPreviewGraph();
  previewBuilt_ = built ? 1 : 0;
  CoUninitialize();
  return S_OK;
}

bool ProxyTransform::FindPreviewSource() {
  ReleaseAndClear(previewSource_);
  IMoniker* moniker = FirstVideoDevice();
  if (moniker == nullptr) return false;
  void* source = nullptr;
  const HRESULT bound = moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, &source);
  moniker->Release();
  if (FAILED(bound)) return false;
  previewSource_ = static_cast<IBaseFilter*>(source);
  FILTER_INFO info{};
  if (SUCCEEDED(previewSource_->QueryFilterInfo(&info)) && info.pGraph != nullptr) {
    info.pGraph->Release();
  }
  void* preview = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ProxyTransform, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IProxyTransform, &preview))) {
    ReleaseAndClear(previewFilter_);
    previewFilter_ = static_cast<IProxyTransform*>(preview);
    return true;
  }
  ReleaseAndClear(previewSource_);
  return false;
}

bool ProxyTransform::BuildPreviewGraph() {
  void* graph = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                              &graph))) {
    return false;
  }
  previewGraph_ = static_cast<IGraphBuilder*>(graph);
  previewControl_ = QueryOf<IMediaControl>(previewGraph_, IID_IMediaControl);
  previewEvents_ = QueryOf<IMediaEventEx>(previewGraph_, IID_IMediaEventEx);
  previewWindow_ = QueryOf<IVideoWindow>(previewGraph_, IID_IVideoWindow);
  previewFilterGraph_ = QueryOf<IFilterGraph>(previewGraph_, IID_IFilterGraph);
  IBaseFilter* preview = QueryOf<IBaseFilter>(previewFilter_, IID_IBaseFilter);
  bool built = true;
  if (previewFilterGraph_ != nullptr && preview != nullptr) {
    IPin* sourceOut = FirstPin(previewSource_, PINDIR_OUTPUT);
    IPin* previewIn = FirstPin(preview, PINDIR_INPUT);
    IPin* previewOut = FirstPin(preview, PINDIR_OUTPUT);
    if (sourceOut != nullptr && previewIn != nullptr && previewOut != nullptr) {
      previewFilterGraph_->AddFilter(previewSource_, L"Video Source");
      previewFilterGraph_->AddFilter(preview, L"Script processing");
      previewGraph_->Connect(sourceOut, previewIn);
      previewGraph_->Render(previewOut);
      AM_MEDIA_TYPE rendered{};
      built = SUCCEEDED(previewOut->ConnectionMediaType(&rendered));
      const VIDEOINFOHEADER* info = built ? VideoInfoOf(rendered) : nullptr;
      built = info != nullptr && info->bmiHeader.biBitCount == 24;
      FreeMediaType(rendered);
    }
    for (IPin* pin : {sourceOut, previewIn, previewOut}) {
      if (pin != nullptr) pin->Release();
    }
  }
  if (preview != nullptr) preview->Release();
  return built;
}

HRESULT ProxyTransform::RunPreview(HWND window) {
  if (previewBuilt_ == 0) return S_OK;
  const auto owner = reinterpret_cast<OAHWND>(window);
  previewWindow_->put_Owner(owner);
  previewEvents_->SetNotifyWindow(owner, kPreviewEventMessage, 0);
  previewEvents_->SetNotifyFlags(0);
  previewEvents_->CancelDefaultHandling(EC_COMPLETE);
  LONG style = 0;
  previewWindow_->get_WindowStyle(&style);
  previewWindow_->put_WindowStyle((style & ~static_cast<LONG>(WS_CAPTION)) | WS_CHILD);
  previewWindow_->put_MessageDrain(owner);
  RECT client{};
  GetClientRect(window, &client);
  previewWindow_->SetWindowPosition(client.left, client.top, client.right - client.left,
                                    client.bottom - client.top);
  previewControl_->Run();
  previewRunning_ = 1;
  return S_OK;
}

HRESULT ProxyTransform::StopPreview() {
  if (previewControl_ == nullptr) return S_OK;
  previewControl_->StopWhenReady();
  if (previewWindow_ != nullptr) {
    previewWindow_->put_Visible(FALSE);
    previewWindow_->put_Owner(0);
    previewWindow_->put_MessageDrain(0);
  }
  previewRunning_ = 0;
  return S_OK;
}

void ProxyTransform::ReleasePreview() {
  if (previewControl_ != nullptr) previewControl_->Stop();
  ReleaseAndClear(previewEvents_);
  ReleaseAndClear(previewFilterGraph_);
  ReleaseAndClear(previewWindow_);
  ReleaseAndClear(previewControl_);
  ReleaseAndClear(previewGraph_);
  ReleaseAndClear(previewFilter_);
  ReleaseAndClear(previewSource_);
}

}  // namespace capture::proxy
