// The interface through which the grabber hooks itself behind the
// pass-through filter: one callback per sample with the sample's bytes and
// the input connection's format, and the filter's own preview facility.
#pragma once

#include "platform/MediaTypes.h"
#include "platform/StrmIf.h"

namespace capture::proxy {

// What one sample hands the callback. `length` is the sample's actual data
// length, so that a reader never goes past the bytes the sample holds even
// when they are fewer than the format promises.
struct ProxySample {
  const BYTE* buffer;
  const VIDEOINFOHEADER* format;
  LONG length;
};

using ProxyTransformCallback = void (*)(const ProxySample* sample, LONG_PTR userData);

inline constexpr IID IID_IProxyTransform = {
    0xD7A71EB4, 0x473A, 0x4C7B, {0x8D, 0xAE, 0x7F, 0x14, 0xCC, 0xB7, 0xCA, 0x00}};

struct IProxyTransform : IUnknown {
  // Every operation returns 0.
  virtual HRESULT SetCallback(ProxyTransformCallback callback, ProxyTransformCallback* oldCallback,
                              LONG_PTR userData) = 0;
  // The second slot does what SetCallback does.
  virtual HRESULT SetCallbackAgain(ProxyTransformCallback callback,
                                   ProxyTransformCallback* oldCallback, LONG_PTR userData) = 0;
  virtual HRESULT BuildPreview() = 0;
  virtual HRESULT RunPreview(HWND window) = 0;
  virtual HRESULT StopPreview() = 0;
};

}  // namespace capture::proxy
