// The protocol every value-to-name function of the extractor's parameters
// follows: index -1 answers the number of names; any other index writes
// that entry's value (when pValue is given) and copies its name into the
// caller's buffer.
#pragma once

#include <cstring>

#include "nbase/NCheck.h"
#include "NStrings.h"

namespace nfe {

template <typename Entry, std::size_t count>
NResult NameAt(const Entry (&entries)[count], NInt index, void* pValue, NWChar* nameBuffer) {
  if (index == -1) return static_cast<NResult>(count);
  if (index < 0 || static_cast<std::size_t>(index) >= count) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, nullptr, u"index");
  }
  const Entry& entry = entries[index];
  if (pValue != nullptr) std::memcpy(pValue, &entry.value, sizeof entry.value);
  const NResult copied = NStrCopyW(entry.name, nameBuffer);
  if (NFailed(copied)) NErrorAppend(nullptr, nullptr, 0);
  return copied;
}

// The names of the int32 settings that name their values.
NResult NfeExtractedRidgeCountsNames(NInt index, void* pValue, NWChar* nameBuffer);
NResult NfeTemplateSizeNames(NInt index, void* pValue, NWChar* nameBuffer);
NResult NfeExtractMinutiaTypeNames(NInt index, void* pValue, NWChar* nameBuffer);
NResult NfeReturnedImageNames(NInt index, void* pValue, NWChar* nameBuffer);

}  // namespace nfe
