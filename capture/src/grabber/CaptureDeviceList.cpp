/*
 * Keeps three parallel vectors, so that one device index selects a moniker, its bound filter and
 * its entry. AddGrabber has to come before Build, because the first grabber initialises COM. Once
 * Build has found a device, later calls return the stored count until the last RemoveGrabber
 * clears everything.
 */
#include "grabber/CaptureDeviceList.h"

#include "platform/Uuids.h"

namespace capture::grabber {

using platform::ComRef;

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
  // COM references must be released while COM is still initialised.
  Clear();
  CoUninitialize();
}

void CaptureDeviceList::Clear() {
  monikers_.clear();
  filters_.clear();
  entries_.clear();
  monikerEnumerator_.Reset();
  deviceEnumerator_.Reset();
}

std::int32_t CaptureDeviceList::Build() {
  if (!deviceEnumerator_ &&
      FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                              IID_ICreateDevEnum, deviceEnumerator_.PutVoid()))) {
    return -1;
  }
  if (!monikerEnumerator_) {
    const HRESULT made = deviceEnumerator_->CreateClassEnumerator(CLSID_VideoInputDeviceCategory,
                                                                  monikerEnumerator_.Put(), 0);
    if (FAILED(made)) return -1;
    // S_FALSE: the category is empty.
    if (!monikerEnumerator_) return Count();
  }
  if (!filters_.empty()) return Count();
  ComRef<IMoniker> moniker;
  while (monikerEnumerator_->Next(1, moniker.Put(), nullptr) == S_OK) {
    ComRef<IBindCtx> context;
    ComRef<IBaseFilter> filter;
    // A device that fails to bind is skipped before the first push, which keeps the three vectors
    // equally long.
    if (FAILED(CreateBindCtx(0, context.Put())) ||
        FAILED(moniker->BindToObject(context.Get(), nullptr, IID_IBaseFilter, filter.PutVoid()))) {
      continue;
    }
    monikers_.push_back(std::move(moniker));
    filters_.push_back(std::move(filter));
    entries_.emplace_back();
  }
  return Count();
}

}  // namespace capture::grabber
