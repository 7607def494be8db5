/*
 * Settles the format while pins connect, then shows each sample to a replaceable callback as it
 * passes. CheckTransform builds on CheckInputType, so Transform takes the format from the
 * connected input pin without testing it again. SetCallback and Transform share the callback and
 * its user data under callbackLock_, since they may run on different threads.
 */
#include "proxy/ProxyTransform.h"

#include <cstring>
#include <new>

namespace capture::proxy {
namespace {

// The bitmap header sits at this offset of a VIDEOINFOHEADER block.
constexpr std::size_t kBitmapHeaderOffset = 48;
constexpr std::size_t kBitmapHeaderBytes = 40;
// 48 + 40 = 88 bytes is the smallest block accepted, which keeps reads of the bitmap header inside
// it.
constexpr std::size_t kVideoInfoBytes = kBitmapHeaderOffset + kBitmapHeaderBytes;

bool IsVideoInfoBlock(const AM_MEDIA_TYPE& type) {
  return IsEqualGUID(type.formattype, FORMAT_VideoInfo) && type.pbFormat != nullptr &&
         type.cbFormat >= kVideoInfoBytes;
}

}  // namespace

ProxyTransform* ProxyTransform::Create() {
  auto* filter = new (std::nothrow) ProxyTransform;
  // The base class starts its count at zero; this makes the caller's one reference.
  if (filter != nullptr) filter->NonDelegatingAddRef();
  return filter;
}

ProxyTransform::ProxyTransform()
    : CTransInPlaceFilter(L"RAWPTcapt", nullptr, CLSID_ProxyTransform, nullptr, true) {}

ProxyTransform::~ProxyTransform() { ReleasePreview(); }

HRESULT ProxyTransform::NonDelegatingQueryInterface(REFIID interfaceId, void** object) {
  if (IsEqualGUID(interfaceId, IID_IProxyTransform)) {
    return GetInterface(static_cast<IProxyTransform*>(this), object);
  }
  if (IsEqualGUID(interfaceId, IID_ISpecifyPropertyPages)) {
    return GetInterface(static_cast<ISpecifyPropertyPages*>(this), object);
  }
  return CTransInPlaceFilter::NonDelegatingQueryInterface(interfaceId, object);
}

HRESULT ProxyTransform::SetCallback(ProxyTransformCallback callback,
                                    ProxyTransformCallback* oldCallback, LONG_PTR userData) {
  CAutoLock guard(&callbackLock_);
  // Only the function is handed back, not its user data, so a caller that means to restore the
  // pair must keep that value itself.
  if (oldCallback != nullptr) *oldCallback = callback_;
  callback_ = callback;
  userData_ = userData;
  return S_OK;
}

HRESULT ProxyTransform::SetCallbackAgain(ProxyTransformCallback callback,
                                         ProxyTransformCallback* oldCallback, LONG_PTR userData) {
  return SetCallback(callback, oldCallback, userData);
}

HRESULT ProxyTransform::GetPages(CAUUID* pages) {
  if (pages == nullptr) return E_POINTER;
  // The caller frees the array with CoTaskMemFree, so it must come from the COM allocator.
  auto* identifiers = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
  if (identifiers == nullptr) return E_OUTOFMEMORY;
  identifiers[0] = CLSID_ProxyTransformPage;
  pages->cElems = 1;
  pages->pElems = identifiers;
  return S_OK;
}

HRESULT ProxyTransform::CheckInputType(const CMediaType* type) {
  const VIDEOINFOHEADER* info = IsVideoInfoBlock(*type) ? VideoInfoOf(*type) : nullptr;
  return info != nullptr && info->bmiHeader.biBitCount == 24 &&
                 info->bmiHeader.biCompression == BI_RGB
             ? S_OK
             : E_INVALIDARG;
}

HRESULT ProxyTransform::CheckTransform(const CMediaType* in, const CMediaType* out) {
  const HRESULT input = CheckInputType(in);
  if (FAILED(input)) return input;
  if (!IsVideoInfoBlock(*out)) return E_INVALIDARG;
  // Compares bytes 48 to 87 only: rectangles, bit rates and frame time may differ, but a height of
  // 480 against -480 is refused.
  return std::memcmp(in->pbFormat + kBitmapHeaderOffset, out->pbFormat + kBitmapHeaderOffset,
                     kBitmapHeaderBytes) == 0
             ? S_OK
             : E_INVALIDARG;
}

HRESULT ProxyTransform::Transform(IMediaSample* sample) {
  BYTE* bytes = nullptr;
  sample->GetPointer(&bytes);
  // The record is on the stack and points into the sample's own buffer, so a callback must copy
  // what it needs after returning.
  const ProxySample record{bytes, VideoInfoOf(m_pInput->CurrentMediaType()),
                           sample->GetActualDataLength()};
  // The pair is copied under the lock and called outside it, so that a
  // caller swapping the callback never sees a torn pair and a slow callback
  // never holds up SetCallback.
  ProxyTransformCallback callback;
  LONG_PTR userData;
  {
    CAutoLock guard(&callbackLock_);
    callback = callback_;
    userData = userData_;
  }
  if (callback != nullptr) callback(&record, userData);
  // S_OK passes the sample downstream even with no callback set; S_FALSE would make the base class
  // drop it.
  return S_OK;
}

}  // namespace capture::proxy
