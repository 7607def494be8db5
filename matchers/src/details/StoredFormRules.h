// The ranges of the stored fields that several forms share, and the two
// refusals: a value that its field cannot hold (writing) and a stored value
// that no writer makes (reading).
#pragma once

#include <cstdint>

#include "nbase/NCheck.h"
#include "details/StoredFormCursor.h"
#include "frame/MatcherTexts.h"

namespace nmatch {

// Gallery and probe indexes; -1 stands for none.
constexpr bool IsStoredIndex(NInt index) { return index >= -1 && index <= 255; }
// Item counts are stored in one byte.
constexpr bool IsStoredCount(NInt count) { return count >= 0 && count <= 255; }
// Face scores; NaN lies outside.
constexpr bool IsFraction(double score) { return score >= 0.0 && score <= 1.0; }

inline NResult RefuseToWrite() { return nbase::Fail(N_E_ARGUMENT, texts::kDetailsValueOutOfRange); }

inline NResult RefuseStored(const NWChar* text = texts::kStoredValueOutOfRange) {
  return nbase::Fail(N_E_FORMAT, text);
}

// A version from 1 to highest.
inline NResult ReadVersion(FormSource& source, std::uint8_t highest, std::uint8_t* pVersion) {
  N_CHECK(source.Read(*pVersion));
  if (*pVersion == 0 || *pVersion > highest) return RefuseStored(texts::kUnknownDetailsVersion);
  return N_OK;
}

inline NResult ReadFlag(FormSource& source, bool* pValue) {
  std::uint8_t flag = 0;
  N_CHECK(source.Read(flag));
  if (flag > 1) return RefuseStored(texts::kStoredFlagInvalid);
  *pValue = flag == 1;
  return N_OK;
}

inline NResult WriteFlag(FormSink& sink, bool value) {
  return sink.Write(static_cast<std::uint8_t>(value ? 1 : 0));
}

}  // namespace nmatch
