// The NFExtractor type record, creation and the kind query.
#include "nbase/NCheck.h"
#include "nbase/NObjectHelpers.h"
#include "common/AppendedFailure.h"
#include "finger/settings/ExtractorParameters.h"

namespace {

// NfeExtractorOf dereferences the handle to form a reference, so a null handle is turned into a
// null pointer here instead of being passed through it.
NResult Reset(HNObject hObject) {
  return nfe::NfeSetDefaultParams(hObject != nullptr ? &NfeExtractorOf(hObject) : nullptr);
}

// No setting of the extractor is ever locked: extraction only reads them.
NResult CanModify(HNObject, NInt, NInt) { return N_OK; }

void Dispose(HNObject hObject) { NObjectFreeInstance(hObject); }

constexpr NParameterSet kParameterSet = {.root = &nfe::kExtractorParameterRoot,
                                         .reset = Reset,
                                         .canModify = CanModify,
                                         .copyParameters = nfe::NfeCopyParams};

constexpr NType kType = {.name = u"NFExtractor",
                         .parentTypeOf = NObjectTypeOf,
                         .instanceSize = sizeof(NFExtractor),
                         .dispose = Dispose,
                         .parameters = &kParameterSet};

}  // namespace

HNType NFExtractorTypeOf(void) { return &kType; }

NResult NfeCreate(HNFExtractor* pHExtractor) { return NfeCreateEx(NFalse, pHExtractor); }

// The caller's handle is cleared first and written only after the defaults are set, so any failure
// past the null check leaves it null and no half-built instance gets out.
NResult NfeCreateEx(NBool isPalm, HNFExtractor* pHExtractor) {
  NErrorReset();
  if (pHExtractor == nullptr) {
    return nbase::Fail(N_E_ARGUMENT_NULL, u"pHExtractor is NULL", u"pHExtractor");
  }
  *pHExtractor = nullptr;
  HNObject hObject = nullptr;
  NResult result = NObjectCreate(&kType, &hObject);
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  NFExtractor& extractor = NfeExtractorOf(hObject);
  // Any non-zero argument is stored as NTrue. The flag is in place before NfeSetDefaultParams
  // receives the instance.
  extractor.IsPalm = isPalm != 0 ? NTrue : NFalse;
  result = nfe::NfeSetDefaultParams(&extractor);
  if (NFailed(result)) {
    // The object exists by now but the caller has no handle to it, so it has to be released here.
    NObjectFree(hObject);
    return nfeatures::PassUpFrom(__func__, result);
  }
  *pHExtractor = hObject;
  return N_OK;
}

// Both arguments are checked before the value is written, so *pValue is untouched when either
// check fails.
NResult NfeIsPalm(HNFExtractor hExtractor, NBool* pValue) {
  NErrorReset();
  N_CHECK_HANDLE(hExtractor, &kType);
  N_CHECK_NOT_NULL(pValue);
  *pValue = NfeExtractorOf(hExtractor).IsPalm;
  return N_OK;
}
