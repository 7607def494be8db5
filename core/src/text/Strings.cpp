/*
 * Copies, clones, measures, compares and converts terminated strings. Conversions run in passes
 * over NCharsAToW and nbase::CharsWToA: one measures, a later one fills a buffer with room for the
 * terminator. Functions that return a new string clear the caller's pointer first, allocate with
 * NAlloc and hand the block over once it is complete.
 */
#include <cstring>

#include "text/CharsConversion.h"
#include "nbase/NCheck.h"
#include "NMemory.h"
#include "NStrings.h"
#include "text/StringLength.h"

namespace {

// Covers A to Z alone: 'A' is 65 and becomes 97, while accented letters stay as they are.
constexpr NWChar FoldAsciiCase(NWChar c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

NInt CompareOrdinal(const NWChar* a, const NWChar* b) {
  for (;; ++a, ++b) {
    // The terminator is 0 and so sorts below other units: "ab" against "abc" gives -1.
    if (*a != *b) return *a < *b ? -1 : 1;
    if (*a == u'\0') return 0;
  }
}

NInt CompareIgnoringCase(const NWChar* a, const NWChar* b) {
  for (;; ++a, ++b) {
    // Gives the distance, not just a sign: "a" against "C" is 97 - 99 = -2.
    const NInt difference = NInt{FoldAsciiCase(*a)} - NInt{FoldAsciiCase(*b)};
    // Testing one string is enough, as equal units mean that both have ended.
    if (difference != 0 || *a == u'\0') return difference;
  }
}

// Case counts here, and the result is the distance at the first mismatch: "ab" against "abc" gives
// 0 - 99 = -99.
NInt PrefixDifference(const NWChar* a, const NWChar* b) {
  while (*a != u'\0' && *a == *b) ++a, ++b;
  return NInt{*a} - NInt{*b};
}

// A new wide copy of narrow text on the core heap.
NResult WidenToNewString(NBool useUtf8, const NAChar* src, NWChar** ppDst) {
  N_CHECK_NOT_NULL(ppDst);
  *ppDst = nullptr;
  // A null source is not an error: the result is then null as well.
  if (src == nullptr) return N_OK;
  const NInt length = NCharsAToW(useUtf8, src, -1, nullptr, 0, NTrue);
  if (NFailed(length)) return nbase::PassUp(length);
  void* block = nullptr;
  // The measured length leaves out the terminator: "abc" measures 3 and needs 4 units.
  N_CHECK(NAlloc(static_cast<NSizeType>(length + 1) * sizeof(NWChar), &block));
  auto* wide = static_cast<NWChar*>(block);
  const NInt converted = NCharsAToW(useUtf8, src, -1, wide, length + 1, NTrue);
  if (NFailed(converted)) {
    NFree(wide);
    return nbase::PassUp(converted);
  }
  *ppDst = wide;
  return N_OK;
}

// Narrow text into a caller's buffer sized by a previous measure (dst NULL
// only measures). A NULL source gives an empty string.
NResult NarrowIntoBuffer(NBool useUtf8, const NWChar* src, NAChar* dst) {
  if (src == nullptr) {
    if (dst != nullptr) *dst = '\0';
    return 0;
  }
  // dst comes without a size, so the text is measured first and the conversion is held to length +
  // 1 bytes.
  const NInt length = nbase::CharsWToA(useUtf8, src, -1, nullptr, 0, NTrue);
  if (NFailed(length) || dst == nullptr) return NFailed(length) ? nbase::PassUp(length) : length;
  const NInt converted = nbase::CharsWToA(useUtf8, src, -1, dst, length + 1, NTrue);
  return NFailed(converted) ? nbase::PassUp(converted) : converted;
}

}  // namespace

NResult NStrCopyW(const NWChar* src, NWChar* dst) {
  if (src == nullptr) {
    if (dst != nullptr) *dst = u'\0';
    return 0;
  }
  const std::size_t length = nbase::WideLength(src);
  // Returns a bare -1 and records no error, unlike NStrCloneW; dst is left untouched.
  if (length >= N_STRING_MAX_LENGTH) return -1;
  if (dst != nullptr) std::memcpy(dst, src, (length + 1) * sizeof(NWChar));
  return static_cast<NResult>(length);
}

NResult NCharsCopyW(const NWChar* src, NWChar* dst, NInt count) {
  if (count < 0) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"count is out of range", u"count");
  if (count == 0) return N_OK;
  N_CHECK_NOT_NULL(src);
  N_CHECK_NOT_NULL(dst);
  // memmove allows the ranges to overlap. Exactly count units are copied and no terminator is
  // added.
  std::memmove(dst, src, static_cast<std::size_t>(count) * sizeof(NWChar));
  return N_OK;
}

NResult NStrCloneW(const NWChar* src, NWChar** ppDst) {
  N_CHECK_NOT_NULL(ppDst);
  *ppDst = nullptr;
  if (src == nullptr) return N_OK;
  const std::size_t length = nbase::WideLength(src);
  // A length that passes is at least one below the limit, so the terminator still fits within it.
  if (length >= N_STRING_MAX_LENGTH) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"src is too long", u"src");
  }
  void* block = nullptr;
  N_CHECK(NAlloc(static_cast<NSizeType>((length + 1) * sizeof(NWChar)), &block));
  std::memcpy(block, src, (length + 1) * sizeof(NWChar));
  *ppDst = static_cast<NWChar*>(block);
  return N_OK;
}

NResult NStrLengthA(const NAChar* string, NInt* pLength) {
  N_CHECK_NOT_NULL(string);
  N_CHECK_NOT_NULL(pLength);
  const std::size_t length = std::strlen(string);
  // pLength points to an NInt, so a longer string fails instead of wrapping, and pLength stays
  // unwritten.
  if (length > INT32_MAX) return nbase::Fail(N_E_OVERFLOW);
  *pLength = static_cast<NInt>(length);
  return N_OK;
}

NResult NStrLengthW(const NWChar* string, NInt* pLength) {
  N_CHECK_NOT_NULL(string);
  N_CHECK_NOT_NULL(pLength);
  // Counts code units, so a character stored as a surrogate pair counts as two.
  const std::size_t length = nbase::WideLength(string);
  if (length > INT32_MAX) return nbase::Fail(N_E_OVERFLOW);
  *pLength = static_cast<NInt>(length);
  return N_OK;
}

NResult NStrCompareW(const NWChar* string1, const NWChar* string2, NInt comparisonType,
                     NInt* pResult) {
  N_CHECK_NOT_NULL(string1);
  N_CHECK_NOT_NULL(string2);
  if (comparisonType < 0 || comparisonType > N_STRING_COMPARE_PREFIX_DIFFERENCE) {
    return nbase::Fail(N_E_ARGUMENT, u"comparisonType is invalid", u"comparisonType");
  }
  N_CHECK_NOT_NULL(pResult);
  switch (comparisonType) {
    case N_STRING_COMPARE_ORDINAL:
      *pResult = CompareOrdinal(string1, string2);
      return N_OK;
    case N_STRING_COMPARE_IGNORE_CASE:
      *pResult = CompareIgnoringCase(string1, string2);
      return N_OK;
    case N_STRING_COMPARE_PREFIX_DIFFERENCE:
      *pResult = PrefixDifference(string1, string2);
      return N_OK;
    default:
      return nbase::Fail(N_E_NOT_IMPLEMENTED,
                         u"String comparison with specified comparisonType is not implemented");
  }
}

NResult NStrA2W(const NAChar* src, NWChar** ppDst) { return WidenToNewString(NFalse, src, ppDst); }

NResult NStrU2W(const NAChar* src, NWChar** ppDst) { return WidenToNewString(NTrue, src, ppDst); }

NResult NStrW2A(const NWChar* src, NAChar** ppDst) {
  N_CHECK_NOT_NULL(ppDst);
  *ppDst = nullptr;
  // A null source gives a null result here, while NarrowIntoBuffer would give an empty string.
  if (src == nullptr) return N_OK;
  const NInt length = NarrowIntoBuffer(NFalse, src, nullptr);
  if (NFailed(length)) return nbase::PassUp(length);
  void* block = nullptr;
  N_CHECK(NAlloc(static_cast<NSizeType>(length) + 1, &block));
  const NInt converted = NarrowIntoBuffer(NFalse, src, static_cast<NAChar*>(block));
  if (NFailed(converted)) {
    NFree(block);
    return nbase::PassUp(converted);
  }
  *ppDst = static_cast<NAChar*>(block);
  return N_OK;
}

// The result is the length without the terminator, so after a measuring call with a null dst the
// buffer needs one byte more.
NResult NStrW2ADst(const NWChar* src, NAChar* dst) { return NarrowIntoBuffer(NFalse, src, dst); }

NResult NStrW2UDst(const NWChar* src, NAChar* dst) { return NarrowIntoBuffer(NTrue, src, dst); }
