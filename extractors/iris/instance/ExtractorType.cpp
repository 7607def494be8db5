// The NEExtractor type: creation with the defaults, disposal, reset and the
// copy of the values behind the radius setters.
#include "nbase/NCheck.h"
#include "iris/instance/NEExtractorObject.h"
#include "iris/settings/ExtractorParameters.h"

namespace {

// The extractor holds nothing but values: any change is allowed at any time.
NResult AnyChangeAllowed(HNObject, NInt, NInt) { return N_OK; }

void NEExtractorDispose(HNObject hObject) { NObjectFreeInstance(hObject); }

constexpr NParameterSet kParameterSet = {.root = &nee::kExtractorParameterRoot,
                                         .reset = NEExtractorReset,
                                         .canModify = AnyChangeAllowed,
                                         .copyParameters = NEExtractorCopy};

constexpr NType kType = {.name = u"NEExtractor",
                         .parentTypeOf = NObjectTypeOf,
                         .instanceSize = sizeof(NEExtractor),
                         .dispose = NEExtractorDispose,
                         .parameters = &kParameterSet};

}  // namespace

NResult NeeSetDefaultParams(NEExtractor* pExtractor) {
  NErrorReset();
  NeeSegmentParams& segment = pExtractor->Segment;
  segment.Deinterlace = NTrue;
  segment.InnerBoundaryFrom = 20;
  segment.InnerBoundaryTo = 80;
  segment.OuterBoundaryFrom = 70;
  segment.OuterBoundaryTo = 145;
  segment.PreciseInnerBoundary = NTrue;
  segment.PibLeavePercent = 0.33F;
  segment.UseSnakes = NTrue;
  segment.UseEyelids = NFalse;
  segment.Circle0 = -1;
  segment.Circle1 = -1;
  segment.Circle2 = -1;
  pExtractor->Extract.Width = 256;
  pExtractor->Extract.Height = 32;
  pExtractor->Threshold.Threshold = 0;
  return N_OK;
}

NResult NEExtractorReset(HNObject hExtractor) {
  if (hExtractor == nullptr) return N_OK;
  const NResult result = NeeSetDefaultParams(&NeeExtractorOf(hExtractor));
  if (NFailed(result)) NErrorAppend(nullptr, nullptr, 0);
  return result;
}

NResult NEExtractorCopy(HNObject hDestination, HNObject hSource) {
  NErrorReset();
  NeeSegmentParams& destination = NeeExtractorOf(hDestination).Segment;
  const NeeSegmentParams& source = NeeExtractorOf(hSource).Segment;
  destination.InnerBoundaryFrom = source.InnerBoundaryFrom;
  destination.InnerBoundaryTo = source.InnerBoundaryTo;
  destination.OuterBoundaryFrom = source.OuterBoundaryFrom;
  destination.OuterBoundaryTo = source.OuterBoundaryTo;
  return N_OK;
}

HNType NEExtractorTypeOf(void) { return &kType; }

NResult NeeCreate(HNEExtractor* pHExtractor) {
  NErrorReset();
  if (pHExtractor == nullptr) {
    return nbase::Fail(N_E_ARGUMENT, u"pHExtractor is invalid", u"pHExtractor");
  }
  HNObject hObject = nullptr;
  NResult result = NObjectCreate(&kType, &hObject);
  if (NSucceeded(result)) result = NeeSetDefaultParams(&NeeExtractorOf(hObject));
  if (NFailed(result)) {
    NErrorAppend(nullptr, nullptr, 0);
    NObjectFree(hObject);
    *pHExtractor = nullptr;
    return result;
  }
  *pHExtractor = hObject;
  return N_OK;
}
