/*
 * Provides a demultiplexer filter with one transport stream input and output pins that the caller
 * creates by name. Each output is made with a single media type and keeps its own table of packet
 * ids, which callers edit through IMPEG2PIDMap. The filter owns the outputs and lists them after
 * the input. One lock serves the filter and all its pins, and outputs can be created only while
 * the filter is stopped.
 */
#include "src/filters/Mpeg2Demultiplexer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Uuids.h"
#include "src/base/Enumerators.h"
#include "src/base/Guarded.h"
#include "src/base/MakeObject.h"

namespace platform::dshow {

namespace {

class DemultiplexerInput final : public CBaseInputPin {
 public:
  DemultiplexerInput(CBaseFilter* filter, CCritSec* lock)
      : CBaseInputPin(L"demultiplexer input", filter, lock, nullptr, L"MPEG-2 Stream") {}

  HRESULT CheckMediaType(const CMediaType* type) override {
    // Only the major type and subtype count; the format block is not looked at.
    return type->majortype == MEDIATYPE_Stream && type->subtype == MEDIASUBTYPE_MPEG2_TRANSPORT
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
  }
};

// An output pin offers the one type it was made with and keeps its map.
class DemultiplexerOutput final : public CBaseOutputPin, public IMPEG2PIDMap {
 public:
  DemultiplexerOutput(CBaseFilter* filter, CCritSec* lock, LPCWSTR name, const AM_MEDIA_TYPE& type)
      : CBaseOutputPin(L"demultiplexer output", filter, lock, nullptr, name), type_(type) {}

  // IUnknown arrives through both CBaseOutputPin and IMPEG2PIDMap. These three overrides serve
  // both, so either pointer leads to the same pin.
  HRESULT QueryInterface(REFIID interfaceId, void** object) override {
    return NonDelegatingQueryInterface(interfaceId, object);
  }
  ULONG AddRef() override { return NonDelegatingAddRef(); }
  ULONG Release() override { return NonDelegatingRelease(); }
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override {
    if (interfaceId == IID_IMPEG2PIDMap) return GetInterface(static_cast<IMPEG2PIDMap*>(this), object);
    return CBaseOutputPin::NonDelegatingQueryInterface(interfaceId, object);
  }

  HRESULT CheckMediaType(const CMediaType* type) override {
    // The whole type must be equal, not just its major type and subtype.
    return *type == type_ ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
  }
  HRESULT GetMediaType(int position, CMediaType* type) override {
    if (position < 0) return E_INVALIDARG;
    if (position > 0) return VFW_S_NO_MORE_ITEMS;
    *type = type_;
    return S_OK;
  }
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override {
    request->cBuffers = std::max<LONG>(request->cBuffers, 1);
    // 188 bytes is one transport stream packet, so a buffer holds at least 12,032 bytes. A request
    // for 4,096 is raised to that, and one for 65,536 stays as it is.
    request->cbBuffer = std::max<LONG>(request->cbBuffer, 188 * 64);
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(request, &actual);
  }

  HRESULT MapPID(ULONG count, ULONG* pids, MEDIA_SAMPLE_CONTENT content) override {
    if (pids == nullptr) return E_POINTER;
    return WithoutExceptions(E_OUTOFMEMORY, [&] {
      // All ids are checked before any is stored, so a list of 0x100 and 0x2000 is refused without
      // mapping 0x100.
      for (ULONG index = 0; index < count; ++index) {
        // A packet id has 13 bits.
        if (pids[index] > 0x1FFF) return E_INVALIDARG;
      }
      for (ULONG index = 0; index < count; ++index) {
        // The old entry goes first, which keeps at most one per id. Mapping 0x100 again replaces
        // its content type, and an id given twice in one call ends up there once.
        std::erase_if(maps_, [&](const PID_MAP& map) { return map.ulPID == pids[index]; });
        maps_.push_back({pids[index], content});
      }
      return S_OK;
    });
  }
  HRESULT UnmapPID(ULONG count, ULONG* pids) override {
    if (pids == nullptr) return E_POINTER;
    for (ULONG index = 0; index < count; ++index) {
      // An id that is not mapped is passed over without an error.
      std::erase_if(maps_, [&](const PID_MAP& map) { return map.ulPID == pids[index]; });
    }
    return S_OK;
  }
  HRESULT EnumPIDMap(IEnumPIDMap** maps) override {
    return WithoutExceptions(E_OUTOFMEMORY, [&] {
      return PidMapEnumerator::Make(maps_, maps);
    });
  }

 private:
  CMediaType type_;
  std::vector<PID_MAP> maps_;
};

class Mpeg2Demultiplexer final : public CBaseFilter, public IMpeg2Demultiplexer {
 public:
  Mpeg2Demultiplexer()
      : CBaseFilter(L"MPEG-2 demultiplexer", nullptr, &lock_, CLSID_MPEG2Demultiplexer) {}

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override {
    if (interfaceId == IID_IMpeg2Demultiplexer) {
      return GetInterface(static_cast<IMpeg2Demultiplexer*>(this), object);
    }
    return CBaseFilter::NonDelegatingQueryInterface(interfaceId, object);
  }

  int GetPinCount() override { return 1 + static_cast<int>(outputs_.size()); }
  CBasePin* GetPin(int position) override {
    if (position == 0) return &input_;
    // Outputs start at position 1. With two of them, positions 1 and 2 give outputs_[0] and
    // outputs_[1], and 3 gives null.
    if (position < 0 || position > static_cast<int>(outputs_.size())) return nullptr;
    return outputs_[static_cast<std::size_t>(position - 1)].get();
  }

  HRESULT CreateOutputPin(AM_MEDIA_TYPE* type, LPWSTR name, IPin** pin) override {
    if (type == nullptr || name == nullptr || pin == nullptr) return E_POINTER;
    *pin = nullptr;
    CAutoLock lock(&lock_);
    if (!IsStopped()) return VFW_E_WRONG_STATE;
    // Names must be unique because DeleteOutputPin has nothing else to tell the pins apart.
    if (Find(name) != nullptr) return VFW_E_DUPLICATE_NAME;
    return WithoutExceptions(E_OUTOFMEMORY, [&] {
      outputs_.push_back(std::make_unique<DemultiplexerOutput>(this, &lock_, name, *type));
      // The cast to IPin* comes first, so that the untyped pointer stored for the caller really is
      // an IPin. GetInterface adds the caller's reference.
      return GetInterface(static_cast<IPin*>(outputs_.back().get()), reinterpret_cast<void**>(pin));
    });
  }
  HRESULT SetOutputPinMediaType(LPWSTR, AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
  HRESULT DeleteOutputPin(LPWSTR name) override {
    if (name == nullptr) return E_POINTER;
    CAutoLock lock(&lock_);
    DemultiplexerOutput* output = Find(name);
    if (output == nullptr) return VFW_E_NOT_FOUND;
    // A connected output has to be disconnected before it can be deleted.
    if (output->IsConnected()) return VFW_E_ALREADY_CONNECTED;
    std::erase_if(outputs_, [&](const auto& held) { return held.get() == output; });
    return S_OK;
  }

 private:
  // Both callers hold lock_, which keeps the list still during the search and while they use the
  // result.
  DemultiplexerOutput* Find(LPCWSTR name) {
    for (const auto& output : outputs_) {
      if (output->Name() == name) return output.get();
    }
    return nullptr;
  }

  // Declared before the pins, which are given its address: members are destroyed in reverse order,
  // so the lock outlives them.
  CCritSec lock_;
  DemultiplexerInput input_{this, &lock_};
  std::vector<std::unique_ptr<DemultiplexerOutput>> outputs_;
};

}  // namespace

HRESULT CreateMpeg2Demultiplexer(REFIID interfaceId, void** object) {
  return MakeObject<Mpeg2Demultiplexer>(interfaceId, object);
}

}  // namespace platform::dshow
