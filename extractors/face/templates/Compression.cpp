/*
 * Makes a smaller copy of a face template by cutting each record down to the subrecord count of
 * the chosen size. The size is checked first, then a new template is filled record by record and
 * handed to the caller only when all of them succeeded.
 */
#include "nbase/NCheck.h"
#include "nbase/NObjectHelpers.h"
#include "biorecords/NRecordLayouts.h"
#include "NleTemplates.h"
#include "common/AppendedFailure.h"
#include "common/ObjectOwner.h"

namespace {

// Subrecords a record keeps for a destination size; 0 for a size that is not
// a destination.
NInt KeptSubrecords(NleTemplateSize size) {
  switch (size) {
    case nletsSmall: return 1;
    case nletsMedium: return 5;
    case nletsLarge: return 9;
    default: return 0;
  }
}

NResult AddCompressedRecords(const NLTemplate* pSource, NInt keep, HNLTemplate hDestination) {
  N_CHECK(NLTemplateSetRecordCapacity(hDestination, pSource->Records.Count));
  for (NInt i = 0; i < pSource->Records.Count; ++i) {
    const HNLRecord hRecord = pSource->Records.Items[i];
    // A record that has exactly the wanted number passes. One with 5 subrecords can go to medium
    // or small, but large needs 9 and fails.
    if (reinterpret_cast<const NLRecord*>(hRecord)->Subrecords.Count < keep) {
      return nbase::Fail(N_E_ARGUMENT, u"NLRecord is already compressed");
    }
    HNLRecord hCompressed = nullptr;
    N_CHECK(NLRecordCreateFromNLRecord(hRecord, keep, &hCompressed));
    // The template adds its own copy, so this intermediate record is released at the end of each
    // pass, also when adding fails.
    const nfeatures::ObjectOwner compressed(hCompressed);
    HNLRecord hAdded = nullptr;
    N_CHECK(NLTemplateAddRecordCopy(hDestination, hCompressed, &hAdded));
  }
  return N_OK;
}

}  // namespace

NResult NleCompressEx(HNLTemplate hSrcTemplate, NleTemplateSize dstTemplateSize,
                      HNLTemplate* pHDstTemplate) {
  NErrorReset();
  N_CHECK_HANDLE(hSrcTemplate, NLTemplateTypeOf());
  N_CHECK_NOT_NULL(pHDstTemplate);
  const NInt keep = KeptSubrecords(dstTemplateSize);
  if (keep == 0)
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"Invalid destination template size");
  HNLTemplate hDestination = nullptr;
  NResult result = NLTemplateCreate(&hDestination);
  nfeatures::ObjectOwner destination(hDestination);
  if (NSucceeded(result)) {
    result =
        AddCompressedRecords(reinterpret_cast<const NLTemplate*>(hSrcTemplate), keep, hDestination);
  }
  // On failure the owner still holds the half-filled template and drops it, and the caller's
  // pointer is not written.
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  *pHDstTemplate = destination.release();
  return N_OK;
}
