#include "grabber/CaptureDeviceList.h"

#include "platform/Uuids.h"

namespace capture::grabber {

CaptureDeviceList& CaptureDeviceList::Instance() {
  static CaptureDeviceList list;
  return list;
}

CaptureDeviceList::~CaptureDeviceList() { Clear(); }

void CaptureDeviceList::AddGrabber() {
  if (liveGrabbers_ == 0) CoInitialize(nullptr);
  ++liveGrabbers_;
}

void CaptureDeviceList::RemoveGrabber() {
  if (--liveGrabbers_ > 0) return;
  Clear();
  CoUninitialize();
}

void CaptureDeviceList::Clear() {
  for (IMoniker* moniker : monikers_) moniker->Release();
  for (IBaseFilter* filter : filters_) filter->Release();
  monikers_.clear();
  filters_.clear();
  entries_.clear();
  if (monikerEnumerator_ != nullptr) monikerEnumerator_->Release();
  if (deviceEnumerator_ != nullptr) deviceEnumerator_->Release();
  monikerEnumerator_ = nullptr;
  deviceEnumerator_ = nullptr;
}

std::int32_t CaptureDeviceList::Build() {
  if (deviceEnumerator_ == nullptr &&
      FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                              IID_ICreateDevEnum, reinterpret_cast<void**>(&deviceEnumerator_)))) {
    deviceEnumerator_ = nullptr;
    return -1;
  }
  if (monikerEnumerator_ == nullptr) {
    const HRESULT made = deviceEnumerator_->CreateClassEnumerator(CLSID_VideoInputDeviceCategory,
                                                                  &monikerEnumerator_, 0);
    if (FAILED(made)) return -1;
    // S_FALSE: the category is empty.
    if (monikerEnumerator_ == nullptr) return Count();
  }
  if (!filters_.empty()) return Count();
  IMoniker* moniker = nullptr;
  while (monikerEnumerator_->Next(1, &moniker, nullptr) == S_OK) {
    IBindCtx* context = nullptr;
    void* filter = nullptr;
    const bool bound = SUCCEEDED(CreateBindCtx(0, &context)) &&
                       SUCCEEDED(moniker->BindToObject(context, nullptr, IID_IBaseFilter, &filter));
    if (context != nullptr) context->Release();
    if (!bound) {
      moniker->Release();
      continue;
    }
    monikers_.push_back(moniker);
    filters_.push_back(static_cast<IBaseFilter*>(filter));
    entries_.emplace_back();
  }
  return Count();
}

}  // namespace capture::grabber
