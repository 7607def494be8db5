// Enumerators over a snapshot taken when they are made.
#pragma once

#include <algorithm>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/StreamBase.h"

namespace platform::dshow {

// Enumerators over a snapshot: interfaces (IEnumPins, IEnumFilters,
// IEnumMoniker), each kept and handed out with a reference, or plain
// records (IEnumPIDMap), handed out as copies.
template <typename Enumerator, typename Item, const IID& kInterfaceId>
class SnapshotEnumerator final : public CUnknown, public Enumerator {
 public:
  using Kept =
      std::conditional_t<std::is_pointer_v<Item>, ComRef<std::remove_pointer_t<Item>>, Item>;

  explicit SnapshotEnumerator(std::vector<Kept> items)
      : CUnknown(L"enumerator", nullptr), items_(std::move(items)) {}

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override {
    if (interfaceId == kInterfaceId) return GetInterface(static_cast<Enumerator*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(interfaceId, object);
  }

  HRESULT Next(ULONG count, Item* out, ULONG* fetched) override {
    // Without `fetched` the caller learns the number from the result alone, which is enough only
    // for a count of one.
    if (out == nullptr || (fetched == nullptr && count != 1)) return E_POINTER;
    ULONG given = 0;
    while (given < count && next_ < items_.size()) {
      const Kept& kept = items_[next_++];
      if constexpr (std::is_pointer_v<Item>) {
        // The copy takes a reference of its own and Detach passes it to the caller, while items_
        // keeps its reference for Reset and Clone.
        out[given++] = Kept(kept).Detach();
      } else {
        out[given++] = kept;
      }
    }
    if (fetched != nullptr) *fetched = given;
    // A short batch is still handed out: with 2 items left and a count of 3, two are written,
    // `fetched` is 2 and the result is S_FALSE.
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    // The move is clamped so that next_ cannot pass the end: with 5 items and next_ at 3, Skip(4)
    // finds 2 left, sets next_ to 5 and returns S_FALSE.
    const std::size_t left = items_.size() - next_;
    next_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(Enumerator** copy) override {
    const HRESULT result = Make(items_, copy);
    // Make copies the items but starts at 0, so the position is carried over here. A null `copy`
    // has already failed in Make, and the cast holds because Make creates this very class.
    if (SUCCEEDED(result)) static_cast<SnapshotEnumerator*>(*copy)->next_ = next_;
    return result;
  }

  // Hands out a new enumerator over `items`.
  static HRESULT Make(std::vector<Kept> items, Enumerator** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    auto* made = new (std::nothrow) SnapshotEnumerator(std::move(items));
    if (made == nullptr) return E_OUTOFMEMORY;
    return GetInterface(static_cast<Enumerator*>(made), reinterpret_cast<void**>(out));
  }

 private:
  // Not changed after construction, so next_ stays a valid position for the enumerator's life.
  std::vector<Kept> items_;
  std::size_t next_ = 0;
};

using PinEnumerator = SnapshotEnumerator<IEnumPins, IPin*, IID_IEnumPins>;
using FilterEnumerator = SnapshotEnumerator<IEnumFilters, IBaseFilter*, IID_IEnumFilters>;
using MonikerEnumerator = SnapshotEnumerator<IEnumMoniker, IMoniker*, IID_IEnumMoniker>;
using PidMapEnumerator = SnapshotEnumerator<IEnumPIDMap, PID_MAP, IID_IEnumPIDMap>;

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
  // Index of the next type to hand out; equal to types_.size() once the end is reached.
  std::size_t next_ = 0;
};

}  // namespace platform::dshow
