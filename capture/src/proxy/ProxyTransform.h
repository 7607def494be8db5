// The pass-through filter every captured frame crosses on its way to the
// null renderer: it accepts only uncompressed 24-bit RGB, changes nothing,
// and hands each sample to one callback. The grabber creates it directly;
// the class is never registered with COM.
#pragma once

#include <cstdint>

#include "platform/ComRef.h"
#include "platform/StreamBase.h"
#include "proxy/IProxyTransform.h"

namespace capture::proxy {

inline constexpr CLSID CLSID_ProxyTransform = {
    0xCA40A0AE, 0xD3ED, 0x4C82, {0xA8, 0x6F, 0xE1, 0x80, 0xC7, 0x49, 0xC2, 0x9F}};
inline constexpr CLSID CLSID_ProxyTransformPage = {
    0xE5AD6AE7, 0xD45C, 0x47B0, {0xAB, 0x52, 0x33, 0xFD, 0x3E, 0xE2, 0xFB, 0x9A}};

class ProxyTransform final : public CTransInPlaceFilter,
                             public IProxyTransform,
                             public ISpecifyPropertyPages {
 public:
  // With one reference, which the caller owns; NULL when out of memory.
  static ProxyTransform* Create();

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override;

  HRESULT SetCallback(ProxyTransformCallback callback, ProxyTransformCallback* oldCallback,
                      LONG_PTR userData) override;
  HRESULT SetCallbackAgain(ProxyTransformCallback callback, ProxyTransformCallback* oldCallback,
                           LONG_PTR userData) override;
  HRESULT BuildPreview() override;
  HRESULT RunPreview(HWND window) override;
  HRESULT StopPreview() override;

  HRESULT GetPages(CAUUID* pages) override;

  // The in-place base already offers the input's own type at position 0
  // and accepts any buffers once the input is connected, which is what this
  // filter needs; only the type checks and the hook are its own.
  HRESULT CheckInputType(const CMediaType* type) override;
  HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
  HRESULT Transform(IMediaSample* sample) override;

 private:
  ProxyTransform();
  ~ProxyTransform() override;

  // The preview's parts (ProxyPreview.cpp).
  bool FindPreviewSource();
  bool BuildPreviewGraph();
  void ReleasePreview();

  CCritSec callbackLock_;
  ProxyTransformCallback callback_ = nullptr;
  platform::ComRef<IBaseFilter> previewSource_;
  platform::ComRef<IProxyTransform> previewFilter_;
  platform::ComRef<IGraphBuilder> previewGraph_;
  platform::ComRef<IMediaControl> previewControl_;
  platform::ComRef<IVideoWindow> previewWindow_;
  platform::ComRef<IFilterGraph> previewFilterGraph_;
  platform::ComRef<IMediaEventEx> previewEvents_;
  std::int32_t previewBuilt_ = 0;
  std::int32_t previewRunning_ = 0;
  LONG_PTR userData_ = 0;
};

}  // namespace capture::proxy
