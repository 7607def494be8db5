// The capture pin: offers the current format, lets the caller choose one
// of the device's formats through IAMStreamConfig, and tells its category.
#pragma once

#include <memory>

#include "platform/StreamBase.h"
#include "sources/CaptureSource.h"

namespace platform::dshow::sources {

// Lives as a member of the source filter and shares the filter's lock, which SetFormat and
// GetFormat take.
class CapturePin final : public CBaseOutputPin, public IAMStreamConfig, public IKsPropertySet {
 public:
  CapturePin(CBaseFilter* filter, CCritSec* lock, std::shared_ptr<CaptureDevice> device);

  // The base pin and both interfaces each bring their own IUnknown methods. These three overrides
  // answer for all of them, so every interface pointer leads to the same query and the same count.
  HRESULT QueryInterface(REFIID interfaceId, void** object) override {
    return NonDelegatingQueryInterface(interfaceId, object);
  }
  ULONG AddRef() override { return NonDelegatingAddRef(); }
  ULONG Release() override { return NonDelegatingRelease(); }
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override;

  HRESULT CheckMediaType(const CMediaType* type) override;
  HRESULT GetMediaType(int position, CMediaType* type) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

  // IAMStreamConfig
  HRESULT SetFormat(AM_MEDIA_TYPE* type) override;
  HRESULT GetFormat(AM_MEDIA_TYPE** type) override;
  HRESULT GetNumberOfCapabilities(int* count, int* size) override;
  HRESULT GetStreamCaps(int index, AM_MEDIA_TYPE** type, BYTE* caps) override;
  // IKsPropertySet
  HRESULT Set(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data,
              DWORD dataLength) override;
  HRESULT Get(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data,
              DWORD dataLength, DWORD* returned) override;
  HRESULT QuerySupported(REFGUID set, DWORD id, DWORD* support) override;

  // Takes no lock and checks no range: the device must list at least one format, and its list must
  // not shrink below the index.
  const CaptureFormat& CurrentFormat() const { return device_->Formats()[current_]; }

 private:
  std::shared_ptr<CaptureDevice> device_;
  // Index into Formats(); the first listed format is the default. SetFormat alone changes it, with
  // an index FormatIndexOf has found.
  std::size_t current_ = 0;
};

}  // namespace platform::dshow::sources
