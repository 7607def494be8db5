// Enumerators over a snapshot taken when they are made: pins, filters and
// media types hand out references or copies of what they hold.
#pragma once

#include <algorithm>
#include <new>
#include <vector>

#include "platform/StreamBase.h"

namespace platform::dshow {

// Interfaces enumerated with a reference each (IEnumPins, IEnumFilters,
// IEnumMoniker).
template <typename Enumerator, typename Item, const IID& kInterfaceId>
class InterfaceEnumerator final : public CUnknown, public Enumerator {
 public:
  explicit InterfaceEnumerator(std::vector<Item*> items)
      : CUnknown(L"enumerator", nullptr), items_(std::move(items)) {
    for (Item* item : items_) item->AddRef();
  }
  ~InterfaceEnumerator() override {
    for (Item* item : items_) item->Release();
  }

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override {
    if (interfaceId == kInterfaceId) return GetInterface(static_cast<Enumerator*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(interfaceId, object);
  }

  HRESULT Next(ULONG count, Item** out, ULONG* fetched) override {
    if (out == nullptr || (fetched == nullptr && count != 1)) return E_POINTER;
    ULONG given = 0;
    while (given < count && next_ < items_.size()) {
      out[given] = items_[next_++];
      out[given]->AddRef();
      ++given;
    }
    if (fetched != nullptr) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const std::size_t left = items_.size() - next_;
    next_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(Enumerator** copy) override {
    if (copy == nullptr) return E_POINTER;
    auto* clone = new (std::nothrow) InterfaceEnumerator(items_);
    if (clone == nullptr) return E_OUTOFMEMORY;
    clone->next_ = next_;
    return GetInterface(static_cast<Enumerator*>(clone), reinterpret_cast<void**>(copy));
  }

  // Hands out a new enumerator over `items`.
  static HRESULT Make(std::vector<Item*> items, Enumerator** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    auto* made = new (std::nothrow) InterfaceEnumerator(std::move(items));
    if (made == nullptr) return E_OUTOFMEMORY;
    return GetInterface(static_cast<Enumerator*>(made), reinterpret_cast<void**>(out));
  }

 private:
  std::vector<Item*> items_;
  std::size_t next_ = 0;
};

using PinEnumerator = InterfaceEnumerator<IEnumPins, IPin, IID_IEnumPins>;
using FilterEnumerator = InterfaceEnumerator<IEnumFilters, IBaseFilter, IID_IEnumFilters>;
using MonikerEnumerator = InterfaceEnumerator<IEnumMoniker, IMoniker, IID_IEnumMoniker>;

// Media types, each handed out as a CreateMediaType copy.
class MediaTypeEnumerator final : public CUnknown, public IEnumMediaTypes {
 public:
  explicit MediaTypeEnumerator(std::vector<CMediaType> types);

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override;

  HRESULT Next(ULONG count, AM_MEDIA_TYPE** out, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumMediaTypes** copy) override;

  static HRESULT Make(std::vector<CMediaType> types, IEnumMediaTypes** out);

 private:
  std::vector<CMediaType> types_;
  std::size_t next_ = 0;
};

}  // namespace platform::dshow
