// The NEExtractor type: creation with the defaults and disposal; reset and
// copy are the settings' (iris/settings/ExtractorParameters.h).
#include "nbase/NCheck.h"
#include "iris/instance/NEExtractorObject.h"
#include "iris/settings/ExtractorParameters.h"

namespace {

// The extractor holds nothing but values: any change is allowed at any time.
NResult AnyChangeAllowed(HNObject, NInt, NInt) { return N_OK; }

void NEExtractorDispose(HNObject hObject) { NObjectFreeInstance(hObject); }

constexpr NParameterSet kParameterSet = {.root = &nee::kExtractorParameterRoot,
                                         .reset = nee::NEExtractorReset,
                                         .canModify = AnyChangeAllowed,
                                         .copyParameters = nee::NEExtractorCopy};

constexpr NType kType = {.name = u"NEExtractor",
                         .parentTypeOf = NObjectTypeOf,
                         .instanceSize = sizeof(NEExtractor),
                         .dispose = NEExtractorDispose,
                         .parameters = &kParameterSet};

}  // namespace

HNType NEExtractorTypeOf(void) { return &kType; }

NResult NeeCreate(HNEExtractor* pHExtractor) {
  NErrorReset();
  if (pHExtractor == nullptr) {
    return nbase::Fail(N_E_ARGUMENT, u"pHExtractor is invalid", u"pHExtractor");
  }
  HNObject hObject = nullptr;
  NResult result = NObjectCreate(&kType, &hObject);
  if (NSucceeded(result)) result = nee::NeeSetDefaultParams(&NeeExtractorOf(hObject));
  if (NFailed(result)) {
    NErrorAppend(nullptr, nullptr, 0);
    NObjectFree(hObject);
    *pHExtractor = nullptr;
    return result;
  }
  *pHExtractor = hObject;
  return N_OK;
}
