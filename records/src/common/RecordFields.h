// The getters and setters of record header fields, which every record kind
// exports in the same pattern: clear the error record, test the handle, then
// read or write the field in place.
#pragma once

#include "NErrors.h"
#include "nbase/NObjectHelpers.h"

namespace nrec {

// nullValueText is the text for a NULL pValue, or NULL for the default text.
template <typename Record, typename T>
NResult GetRecordField(HNObject hRecord, HNType type, T Record::*field, T* pValue,
                       const NWChar* nullValueText) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, type);
  if (pValue == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullValueText, u"pValue");
  *pValue = reinterpret_cast<const Record*>(hRecord)->*field;
  return N_OK;
}

template <typename Record, typename T>
NResult SetRecordField(HNObject hRecord, HNType type, T Record::*field, T value) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, type);
  reinterpret_cast<Record*>(hRecord)->*field = value;
  return N_OK;
}

}  // namespace nrec
