/*
 * Checks, reads and stores the value of one parameter, be it a scalar or an array. CheckNewValue
 * has to run before StorePlain, which tests nothing itself. ReadPlain and StorePlain copy numbers
 * as bytes and strings as clones, so slot and caller never share a string. WideStrings owns the
 * temporary arrays, for conversion between narrow and wide text and for StorePlain, and its
 * destructor cleans up after an early return.
 */
#include "parameters/ParameterValues.h"

#include <cstdint>
#include <cstring>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "NStrings.h"
#include "parameters/ParameterTree.h"

namespace nbase::parameters {

namespace {

// Values are copied in and out with memcpy: places are offsets each type
// chooses, so nothing is assumed about their alignment.
template <typename T>
T Load(const void* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Written so that NaN compares outside any bound.
template <typename T>
bool IsWithinBounds(T value, const NParameterDescriptor& descriptor) {
  // Both bounds are inclusive and either may be missing: with 0 and 100, the value 100 passes and
  // 101 fails.
  if (descriptor.minValue != nullptr && !(Load<T>(descriptor.minValue) <= value)) return false;
  if (descriptor.maxValue != nullptr && !(value <= Load<T>(descriptor.maxValue))) return false;
  return true;
}

// The elements of an array share one pair of bounds, which are loaded as T too and so must be
// stored in the element type.
template <typename T>
NResult CheckBounds(const NParameterDescriptor& descriptor, const NByte* values) {
  const NInt count = ElementCount(descriptor);
  for (NInt i = 0; i < count; ++i) {
    if (!IsWithinBounds(Load<T>(values + i * sizeof(T)), descriptor)) {
      return Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"pValue is out of range", u"pValue");
    }
  }
  return N_OK;
}

NResult CheckBounds(const NParameterDescriptor& descriptor, const NByte* values) {
  if (descriptor.minValue == nullptr && descriptor.maxValue == nullptr) return N_OK;
  // The mask drops the array flag, so an array is checked with the type of its elements.
  switch (descriptor.valueType & N_VALUE_TYPE_CODE_MASK) {
    case N_VALUE_TYPE_BYTE: return CheckBounds<std::uint8_t>(descriptor, values);
    case N_VALUE_TYPE_INT16: return CheckBounds<std::int16_t>(descriptor, values);
    case N_VALUE_TYPE_UINT32: return CheckBounds<std::uint32_t>(descriptor, values);
    case N_VALUE_TYPE_INT32:
    case N_VALUE_TYPE_BOOL: return CheckBounds<std::int32_t>(descriptor, values);
    case N_VALUE_TYPE_FLOAT: return CheckBounds<float>(descriptor, values);
    case N_VALUE_TYPE_DOUBLE: return CheckBounds<double>(descriptor, values);
    default: return N_OK;  // strings have no bounds
  }
}

NResult IsNamed(const NParameterDescriptor& descriptor, NUInt value, bool* pNamed) {
  // Index -1 asks for the number of names, and the indexes from 0 up to that number ask for one
  // value each. The same return value carries either the count or an error.
  const NResult nameCount = descriptor.enumerateValues(-1, nullptr, nullptr);
  if (NFailed(nameCount)) return PassUp(nameCount);
  *pNamed = false;
  for (NInt i = 0; i < nameCount && !*pNamed; ++i) {
    NUInt named = 0;
    // No name buffer: the value-to-name functions copy names the way
    // NStrCopyW does, which only measures without a destination.
    const NResult result = descriptor.enumerateValues(i, &named, nullptr);
    if (NFailed(result)) return PassUp(result);
    *pNamed = named == value;
  }
  return N_OK;
}

// Only the enumeration type is held to its names: 32-bit integers may carry
// names for values they combine (bit sets) or only for display.
NResult CheckNames(const NParameterDescriptor& descriptor, const NByte* values) {
  if ((descriptor.valueType & N_VALUE_TYPE_CODE_MASK) != N_VALUE_TYPE_UINT32 ||
      descriptor.enumerateValues == nullptr) {
    return N_OK;
  }
  const NInt count = ElementCount(descriptor);
  for (NInt i = 0; i < count; ++i) {
    bool named = false;
    N_CHECK(IsNamed(descriptor, Load<NUInt>(values + i * sizeof(NUInt)), &named));
    if (!named) return Fail(N_E_INVALID_ENUM_ARGUMENT, nullptr, u"pValue");
  }
  return N_OK;
}

// Frees the first count strings of an array and leaves NULL in their places.
template <typename Char>
void FreeStrings(Char** strings, NInt count) {
  for (NInt i = 0; i < count; ++i) {
    NFree(strings[i]);
    strings[i] = nullptr;
  }
}

}  // namespace

NResult CheckNewValue(const NParameterDescriptor& descriptor, const void* pValue) {
  const auto* values = static_cast<const NByte*>(pValue);
  // Bounds come first, so an enumeration value that breaks both rules is reported as out of range.
  N_CHECK(CheckBounds(descriptor, values));
  N_CHECK(CheckNames(descriptor, values));
  return N_OK;
}

NResult ReadPlain(const NParameterDescriptor& descriptor, const NByte* slot, void* pValue) {
  const NInt count = ElementCount(descriptor);
  if (!IsString(descriptor)) {
    std::memcpy(pValue, slot, ValueSize(descriptor));
    return N_OK;
  }
  auto* out = static_cast<NWChar**>(pValue);
  for (NInt i = 0; i < count; ++i) {
    const NResult result = NStrCloneW(Load<NWChar*>(slot + i * sizeof(NWChar*)), &out[i]);
    if (NFailed(result)) {
      // If the clone at index 2 fails, the strings at 0 and 1 are freed and set to NULL, so the
      // caller has no half-filled array to release.
      FreeStrings(out, i);
      return PassUp(result);
    }
  }
  return N_OK;
}

NResult StorePlain(const NParameterDescriptor& descriptor, NByte* slot, const void* pValue) {
  const NInt count = ElementCount(descriptor);
  if (!IsString(descriptor)) {
    std::memcpy(slot, pValue, ValueSize(descriptor));
    return N_OK;
  }
  const auto* texts = static_cast<const NWChar* const*>(pValue);
  WideStrings copies;
  N_CHECK(copies.Allocate(count));
  // Cloning comes before any change, so a failure leaves the slot as it was, and texts may even
  // point to the strings now in it.
  for (NInt i = 0; i < count; ++i) N_CHECK(NStrCloneW(texts[i], &copies.data()[i]));
  // Every copy exists: now the old strings give way.
  for (NInt i = 0; i < count; ++i) {
    NByte* stringSlot = slot + i * sizeof(NWChar*);
    NWChar* old = Load<NWChar*>(stringSlot);
    std::memcpy(stringSlot, &copies.data()[i], sizeof(NWChar*));
    // The old string moves into copies, whose destructor frees it on return.
    copies.data()[i] = old;
  }
  return N_OK;
}

WideStrings::~WideStrings() {
  if (strings_ == nullptr) return;
  FreeStrings(strings_, count_);
  NFree(strings_);
}

NResult WideStrings::Allocate(NInt count) {
  // Computed in 64 bits so that a large count cannot wrap to a small block. A negative count does
  // wrap in the cast, but the sign test below refuses it.
  const std::uint64_t size = static_cast<std::uint64_t>(count) * sizeof(NWChar*);
  if (count < 0 || size > UINT32_MAX) return Fail(N_E_OUT_OF_MEMORY);
  void* block = nullptr;
  N_CHECK(NCAlloc(static_cast<NSizeType>(size), &block));
  strings_ = static_cast<NWChar**>(block);
  count_ = count;
  return N_OK;
}

NResult WideStrings::Widen(const NAChar* const* narrow, NInt count) {
  N_CHECK(Allocate(count));
  // If a conversion fails, the destructor frees the strings already made; the entries after them
  // are still NULL from NCAlloc.
  for (NInt i = 0; i < count; ++i) N_CHECK(NStrA2W(narrow[i], &strings_[i]));
  return N_OK;
}

// The wide strings stay owned here. The narrow ones become the caller's, unless a conversion fails
// and those before it are freed.
NResult WideStrings::Narrow(NAChar** narrow) const {
  for (NInt i = 0; i < count_; ++i) {
    const NResult result = NStrW2A(strings_[i], &narrow[i]);
    if (NFailed(result)) {
      FreeStrings(narrow, i);
      return PassUp(result);
    }
  }
  return N_OK;
}

}  // namespace nbase::parameters
