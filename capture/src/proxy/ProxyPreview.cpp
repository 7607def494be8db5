// The filter's own preview: the first video device through a second
// instance of this filter, shown in a caller's window. The second instance
// is created through COM by class, so the preview builds only where the
// class is registered; the module registers none, and nothing else in the
// system uses the preview.
#include "platform/PinWalk.h"
#include "platform/Uuids.h"
#include "platform/WinUser.h"
#include "proxy/ProxyTransform.h"

namespace capture::proxy {
namespace {

using platform::ComRef;
using platform::dshow::FirstPin;

// The message the graph posts to the caller's window when it has events, as set in RunPreview.
constexpr LONG kPreviewEventMessage = 1037;

// The query's result code is not returned; a refused interface shows as an empty reference, which
// callers can test.
template <typename Interface>
ComRef<Interface> QueryOf(IUnknown* object, REFIID interfaceId) {
  ComRef<Interface> found;
  object->QueryInterface(interfaceId, found.PutVoid());
  return found;
}

// The first moniker of the video input category; empty when there is none.
ComRef<IMoniker> FirstVideoDevice() {
  ComRef<ICreateDevEnum> devices;
  if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                              IID_ICreateDevEnum, devices.PutVoid()))) {
    return nullptr;
  }
  ComRef<IEnumMoniker> monikers;
  ComRef<IMoniker> moniker;
  // An empty category answers S_FALSE with a null enumerator, which SUCCEEDED would let through,
  // so the test is for S_OK exactly.
  if (devices->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, monikers.Put(), 0) == S_OK) {
    ULONG fetched = 0;
    if (monikers->Next(1, moniker.Put(), &fetched) != S_OK || fetched != 1) moniker.Reset();
  }
  return moniker;
}

}  // namespace

// The outcome goes into previewBuilt_, not the return value, and RunPreview does nothing while it
// is 0. The graph is attempted only once both the source and the second filter exist.
HRESULT ProxyTransform::BuildPreview() {
  CoInitialize(nullptr);
  const bool built = FindPreviewSource() && BuildPreviewGraph();
  previewBuilt_ = built ? 1 : 0;
  CoUninitialize();
  return S_OK;
}

// Ends with both the device's filter and the second filter instance, or with the source released
// again, so a failure here does not keep the device's filter held.
bool ProxyTransform::FindPreviewSource() {
  previewSource_.Reset();
  const ComRef<IMoniker> moniker = FirstVideoDevice();
  if (!moniker ||
      FAILED(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, previewSource_.PutVoid()))) {
    return false;
  }
  if (SUCCEEDED(CoCreateInstance(CLSID_ProxyTransform, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IProxyTransform, previewFilter_.PutVoid()))) {
    return true;
  }
  previewSource_.Reset();
  return false;
}

bool ProxyTransform::BuildPreviewGraph() {
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                              previewGraph_.PutVoid()))) {
    return false;
  }
  // All four are interfaces of the same graph object, so running, events and window calls act on
  // one graph.
  previewControl_ = QueryOf<IMediaControl>(previewGraph_.Get(), IID_IMediaControl);
  previewEvents_ = QueryOf<IMediaEventEx>(previewGraph_.Get(), IID_IMediaEventEx);
  previewWindow_ = QueryOf<IVideoWindow>(previewGraph_.Get(), IID_IVideoWindow);
  previewFilterGraph_ = QueryOf<IFilterGraph>(previewGraph_.Get(), IID_IFilterGraph);
  const ComRef<IBaseFilter> preview = QueryOf<IBaseFilter>(previewFilter_.Get(), IID_IBaseFilter);
  bool built = true;
  if (previewFilterGraph_ && preview) {
    const ComRef<IPin> sourceOut = FirstPin(*previewSource_, PINDIR_OUTPUT);
    const ComRef<IPin> previewIn = FirstPin(*preview, PINDIR_INPUT);
    const ComRef<IPin> previewOut = FirstPin(*preview, PINDIR_OUTPUT);
    if (sourceOut && previewIn && previewOut) {
      // Both filters must be in the graph before their pins can be connected. Connect joins the
      // device to this filter, and Render then adds whatever is needed to show the filter's
      // output.
      previewFilterGraph_->AddFilter(previewSource_.Get(), L"Video Source");
      previewFilterGraph_->AddFilter(preview.Get(), L"Script processing");
      previewGraph_->Connect(sourceOut.Get(), previewIn.Get());
      previewGraph_->Render(previewOut.Get());
      CMediaType rendered;
      // This is where a failed connection shows: an unconnected output pin has no media type, so
      // the call fails and the preview counts as not built.
      built = SUCCEEDED(previewOut->ConnectionMediaType(&rendered));
      const VIDEOINFOHEADER* info = built ? VideoInfoOf(rendered) : nullptr;
      // Only 24-bit video is accepted; a connection at 16 or 32 bits per pixel makes the build
      // fail.
      built = info != nullptr && info->bmiHeader.biBitCount == 24;
    }
  }
  return built;
}

HRESULT ProxyTransform::RunPreview(HWND window) {
  if (previewBuilt_ == 0) return S_OK;
  const auto owner = reinterpret_cast<OAHWND>(window);
  previewWindow_->put_Owner(owner);
  previewEvents_->SetNotifyWindow(owner, kPreviewEventMessage, 0);
  // Zero turns event notification on.
  previewEvents_->SetNotifyFlags(0);
  // With the default handling cancelled, the graph passes on each renderer's completion event
  // instead of one for them all.
  previewEvents_->CancelDefaultHandling(EC_COMPLETE);
  LONG style = 0;
  previewWindow_->get_WindowStyle(&style);
  // The current style is read first so that only the caption bits are cleared and the child bit
  // added, which lets the video sit inside the caller's window.
  previewWindow_->put_WindowStyle((style & ~static_cast<LONG>(WS_CAPTION)) | WS_CHILD);
  previewWindow_->put_MessageDrain(owner);
  RECT client{};
  GetClientRect(window, &client);
  // The call takes a width and a height, not a right and bottom edge, hence the subtractions: a
  // 640 by 480 client area gives 0, 0, 640, 480.
  previewWindow_->SetWindowPosition(client.left, client.top, client.right - client.left,
                                    client.bottom - client.top);
  previewControl_->Run();
  previewRunning_ = 1;
  return S_OK;
}

// Keeps the graph and its interfaces, so RunPreview can start it again without another build.
HRESULT ProxyTransform::StopPreview() {
  if (!previewControl_) return S_OK;
  previewControl_->StopWhenReady();
  if (previewWindow_) {
    // Hidden before it loses its owner, since otherwise it would appear briefly as a window of its
    // own on the desktop.
    previewWindow_->put_Visible(FALSE);
    previewWindow_->put_Owner(0);
    previewWindow_->put_MessageDrain(0);
  }
  previewRunning_ = 0;
  return S_OK;
}

// Stops the graph before any reference is dropped, so that no filter is still streaming while it
// is taken apart. The graph goes after the interfaces queried from it, and the filters last.
void ProxyTransform::ReleasePreview() {
  if (previewControl_) previewControl_->Stop();
  previewEvents_.Reset();
  previewFilterGraph_.Reset();
  previewWindow_.Reset();
  previewControl_.Reset();
  previewGraph_.Reset();
  previewFilter_.Reset();
  previewSource_.Reset();
}

}  // namespace capture::proxy
