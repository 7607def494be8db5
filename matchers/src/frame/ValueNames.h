// Value-to-name functions of the matchers' named parameters: called with
// index -1 they answer the number of names; with an index they give the
// value and copy the wide name into the caller's buffer (only measuring
// without one), as NStrCopyW does.
#pragma once

#include <cstddef>

#include "nbase/NCheck.h"
#include "NObject.h"
#include "NStrings.h"

namespace nmatch {

struct NamedValue {
  NInt value;
  const NWChar* name;
};

// The value-to-name function over a table of rows that have a value and a
// name, in the order the names are shown.
template <typename Row, std::size_t count>
NResult NameValue(const Row (&table)[count], NInt index, void* pValue, NWChar* nameBuffer) {
  if (index == -1) return static_cast<NResult>(count);
  if (index < 0 || index >= static_cast<NInt>(count)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"index is out of range", u"index");
  }
  if (pValue != nullptr) *static_cast<NInt*>(pValue) = static_cast<NInt>(table[index].value);
  return NStrCopyW(table[index].name, nameBuffer);
}

// Low 0, Medium 128, High 256: MatchingSpeed of the finger and iris record
// matchers.
NResult MatchingSpeedNames(NInt index, void* pValue, NWChar* nameBuffer);
// Low 0, High 256: MatchingSpeed of the face record matcher.
NResult FaceMatchingSpeedNames(NInt index, void* pValue, NWChar* nameBuffer);
// FuseAlways 0, SelectByFaceThenFuse 1.
NResult FusionTypeNames(NInt index, void* pValue, NWChar* nameBuffer);

}  // namespace nmatch
