/*
 * Presents one of the device's formats at a time as the pin's single media type. The whole
 * selection is an index into Formats(): SetFormat moves it, and type checks, buffer sizing and
 * GetFormat read it through CurrentFormat(). GetStreamCaps builds types with the same MediaTypeOf,
 * so a caller can list them, pick one and hand it to SetFormat before connecting. The property-set
 * methods answer one read-only question, the pin's category.
 */
#include "sources/CapturePin.h"

#include <cstring>

#include "sources/FormatTypes.h"

namespace platform::dshow::sources {

namespace {

constexpr LONG kCaptureBuffers = 4;
constexpr DWORD KSPROPERTY_SUPPORT_GET = 1;

}  // namespace

CapturePin::CapturePin(CBaseFilter* filter, CCritSec* lock, std::shared_ptr<CaptureDevice> device)
    : CBaseOutputPin(L"capture pin", filter, lock, nullptr, L"Capture"), device_(std::move(device)) {}

HRESULT CapturePin::NonDelegatingQueryInterface(REFIID interfaceId, void** object) {
  if (interfaceId == IID_IAMStreamConfig) return GetInterface(static_cast<IAMStreamConfig*>(this), object);
  if (interfaceId == IID_IKsPropertySet) return GetInterface(static_cast<IKsPropertySet*>(this), object);
  return CBaseOutputPin::NonDelegatingQueryInterface(interfaceId, object);
}

// Accepts just the type of the selected format; the device's other formats are refused until
// SetFormat selects them.
HRESULT CapturePin::CheckMediaType(const CMediaType* type) {
  return *type == MediaTypeOf(CurrentFormat()) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CapturePin::GetMediaType(int position, CMediaType* type) {
  if (position < 0) return E_INVALIDARG;
  if (position > 0) return VFW_S_NO_MORE_ITEMS;
  *type = MediaTypeOf(CurrentFormat());
  // MediaTypeOf returns an empty type when its format block cannot be allocated, and IsValid tells
  // that apart.
  return type->IsValid() ? S_OK : E_OUTOFMEMORY;
}

HRESULT CapturePin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
  // The peer's request is only ever raised: a wish for 1 buffer becomes 4, one for 8 stays. For
  // RGB24 at 640x480 each buffer holds at least 921600 bytes.
  request->cBuffers = std::max(request->cBuffers, kCaptureBuffers);
  request->cbBuffer = std::max(request->cbBuffer, MaxFrameBytes(CurrentFormat()));
  ALLOCATOR_PROPERTIES actual{};
  const HRESULT result = allocator->SetProperties(request, &actual);
  if (FAILED(result)) return result;
  // SetProperties may succeed with less than was asked. A smaller buffer could not hold a full
  // frame, so that fails; a lower buffer count is let through.
  return actual.cbBuffer < request->cbBuffer ? E_FAIL : S_OK;
}

HRESULT CapturePin::SetFormat(AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  CAutoLock lock(m_pLock);
  // The filter's Run opens its stream with CurrentFormat() under this same lock, so the format may
  // change only while stopped.
  if (!IsStopped()) return VFW_E_WRONG_STATE;
  if (type->formattype == FORMAT_VideoInfo && VideoInfoOf(*type) == nullptr) return E_INVALIDARG;
  const std::optional<std::size_t> index = FormatIndexOf(*type, device_->Formats());
  if (!index) return VFW_E_INVALIDMEDIATYPE;
  // A connection was agreed on the current format's type. Choosing the same format again is
  // allowed; another needs a disconnect first.
  if (IsConnected() && *index != current_) return VFW_E_ALREADY_CONNECTED;
  // The device keeps its own rate for the format: a frame interval asked
  // for is not one it can deliver.
  current_ = *index;
  return S_OK;
}

HRESULT CapturePin::GetFormat(AM_MEDIA_TYPE** type) {
  if (type == nullptr) return E_POINTER;
  CAutoLock lock(m_pLock);
  const CMediaType current = MediaTypeOf(CurrentFormat());
  *type = CreateMediaType(&current);
  // The caller owns the returned type and frees it, format block included.
  return *type != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CapturePin::GetNumberOfCapabilities(int* count, int* size) {
  if (count == nullptr || size == nullptr) return E_POINTER;
  *count = static_cast<int>(device_->Formats().size());
  *size = sizeof(VIDEO_STREAM_CONFIG_CAPS);
  return S_OK;
}

HRESULT CapturePin::GetStreamCaps(int index, AM_MEDIA_TYPE** type, BYTE* caps) {
  if (type == nullptr || caps == nullptr) return E_POINTER;
  *type = nullptr;
  if (index < 0) return E_INVALIDARG;
  // S_FALSE, not an error, marks the end for callers that count up until the list runs out.
  if (static_cast<std::size_t>(index) >= device_->Formats().size()) return S_FALSE;
  const CaptureFormat& format = device_->Formats()[static_cast<std::size_t>(index)];
  const CMediaType media = MediaTypeOf(format);
  *type = CreateMediaType(&media);
  if (*type == nullptr) return E_OUTOFMEMORY;
  VIDEO_STREAM_CONFIG_CAPS capabilities{};
  capabilities.guid = media.formattype;
  capabilities.InputSize = capabilities.MinOutputSize = capabilities.MaxOutputSize =
      capabilities.MinCroppingSize = capabilities.MaxCroppingSize = {format.width, format.height};
  capabilities.CropGranularityX = capabilities.CropGranularityY = 1;
  capabilities.OutputGranularityX = capabilities.OutputGranularityY = 1;
  // A transport stream has no VIDEOINFOHEADER, so its frame interval and bit rates stay zero.
  if (const VIDEOINFOHEADER* info = VideoInfoOf(media)) {
    capabilities.MinFrameInterval = capabilities.MaxFrameInterval = info->AvgTimePerFrame;
    // dwBitRate is unsigned and may exceed a LONG: RGB32 at 1920x1080 and 60 frames a second gives
    // 3981312000, reported as 2147483647 instead of a negative number.
    capabilities.MinBitsPerSecond = capabilities.MaxBitsPerSecond = static_cast<LONG>(
        std::min<DWORD>(info->dwBitRate, 0x7FFFFFFF));
  }
  std::memcpy(caps, &capabilities, sizeof capabilities);
  return S_OK;
}

HRESULT CapturePin::Set(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD) { return E_PROP_ID_UNSUPPORTED; }

HRESULT CapturePin::Get(REFGUID set, DWORD id, LPVOID, DWORD, LPVOID data, DWORD dataLength,
                        DWORD* returned) {
  if (set != AMPROPSETID_Pin) return E_PROP_SET_UNSUPPORTED;
  if (id != AMPROPERTY_PIN_CATEGORY) return E_PROP_ID_UNSUPPORTED;
  if (data == nullptr && returned == nullptr) return E_POINTER;
  if (returned != nullptr) *returned = sizeof(GUID);
  if (data == nullptr) return S_OK;
  // The needed size is already in `returned` here, so a caller with too short a buffer still
  // learns it.
  if (dataLength < sizeof(GUID)) return E_UNEXPECTED;
  std::memcpy(data, &PIN_CATEGORY_CAPTURE, sizeof(GUID));
  return S_OK;
}

HRESULT CapturePin::QuerySupported(REFGUID set, DWORD id, DWORD* support) {
  if (set != AMPROPSETID_Pin) return E_PROP_SET_UNSUPPORTED;
  if (id != AMPROPERTY_PIN_CATEGORY) return E_PROP_ID_UNSUPPORTED;
  if (support != nullptr) *support = KSPROPERTY_SUPPORT_GET;
  return S_OK;
}

}  // namespace platform::dshow::sources
