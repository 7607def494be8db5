/*
 * Walks a fixed list of media types and hands out copies that the caller frees with
 * DeleteMediaType. Make and Clone build the object around a list of its own, and Next, Skip and
 * Reset move next_ through it. A clone starts where the original stands.
 */
#include <new>

#include "src/base/Enumerators.h"

namespace platform::dshow {

MediaTypeEnumerator::MediaTypeEnumerator(std::vector<CMediaType> types)
    : CUnknown(L"media type enumerator", nullptr), types_(std::move(types)) {}

HRESULT MediaTypeEnumerator::NonDelegatingQueryInterface(REFIID interfaceId, void** object) {
  if (interfaceId == IID_IEnumMediaTypes) {
    return GetInterface(static_cast<IEnumMediaTypes*>(this), object);
  }
  return CUnknown::NonDelegatingQueryInterface(interfaceId, object);
}

HRESULT MediaTypeEnumerator::Next(ULONG count, AM_MEDIA_TYPE** out, ULONG* fetched) {
  if (out == nullptr || (fetched == nullptr && count != 1)) return E_POINTER;
  ULONG given = 0;
  while (given < count && next_ < types_.size()) {
    AM_MEDIA_TYPE* copy = CreateMediaType(&types_[next_]);
    // A failed copy ends the batch before next_ moves: types already written belong to the caller,
    // and the next call tries this one again.
    if (copy == nullptr) break;
    out[given++] = copy;
    ++next_;
  }
  if (fetched != nullptr) *fetched = given;
  return given == count ? S_OK : S_FALSE;
}

HRESULT MediaTypeEnumerator::Skip(ULONG count) {
  const std::size_t left = types_.size() - next_;
  // Clamped to what is left, so that the subtraction above cannot wrap in a later call.
  next_ += std::min<std::size_t>(count, left);
  return count <= left ? S_OK : S_FALSE;
}

HRESULT MediaTypeEnumerator::Reset() {
  next_ = 0;
  return S_OK;
}

HRESULT MediaTypeEnumerator::Clone(IEnumMediaTypes** copy) {
  if (copy == nullptr) return E_POINTER;
  *copy = nullptr;
  // The clone copies the list, so the two enumerators move independently from here on.
  auto* clone = new (std::nothrow) MediaTypeEnumerator(types_);
  if (clone == nullptr) return E_OUTOFMEMORY;
  clone->next_ = next_;
  return GetInterface(static_cast<IEnumMediaTypes*>(clone), reinterpret_cast<void**>(copy));
}

HRESULT MediaTypeEnumerator::Make(std::vector<CMediaType> types, IEnumMediaTypes** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  auto* made = new (std::nothrow) MediaTypeEnumerator(std::move(types));
  if (made == nullptr) return E_OUTOFMEMORY;
  return GetInterface(static_cast<IEnumMediaTypes*>(made), reinterpret_cast<void**>(out));
}

}  // namespace platform::dshow
