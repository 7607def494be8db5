// The template operations that take their settings from an extractor: the
// destination size of compression and the record limit of generalisation.
#include "nbase/NObjectHelpers.h"
#include "NleTemplates.h"
#include "common/AppendedFailure.h"
#include "face/instance/NLExtractorObject.h"
#include "face/templates/Generalization.h"

// Only the extractor is checked here, since its settings are read before the call; both template
// arguments go on to NleCompressEx as they came.
NResult NleCompress(HNLExtractor hExtractor, HNLTemplate hSrcTemplate, HNLTemplate* pHDstTemplate) {
  NErrorReset();
  N_CHECK_HANDLE(hExtractor, NLExtractorTypeOf());
  return NleCompressEx(hSrcTemplate, NleExtractorOf(hExtractor).Extract.CompressedTemplateSize,
                       pHDstTemplate);
}

// Merges templateCount templates into one, with the record limit taken from the extractor's Stream
// settings. pStatus and pBaseTemplateIndex are written only on success, so after a failure they
// keep what the caller had in them. The base index reported is 0 whatever the input.
NResult NleGeneralizeEx(HNLExtractor hExtractor, NInt templateCount,
                        const HNLTemplate* arHTemplates, NleExtractionStatus* pStatus,
                        NInt* pBaseTemplateIndex, HNLTemplate* pHTemplate) {
  NErrorReset();
  N_CHECK_HANDLE(hExtractor, NLExtractorTypeOf());
  N_CHECK_NOT_NULL(arHTemplates);
  N_CHECK_NOT_NULL(pStatus);
  N_CHECK_NOT_NULL(pBaseTemplateIndex);
  N_CHECK_NOT_NULL(pHTemplate);
  // Zero and negative counts stop here, so GeneralizeTemplates gets at least one template.
  if (templateCount < 1) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"templateCount is out of range",
                       u"templateCount");
  }
  const NResult result = nle::GeneralizeTemplates(
      NleExtractorOf(hExtractor).Stream.MaxRecordsPerTemplate, templateCount, arHTemplates,
      pHTemplate);
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  *pStatus = nleesTemplateCreated;
  *pBaseTemplateIndex = 0;
  return N_OK;
}

// NleGeneralizeEx for callers that need neither status nor base index; both go into locals and are
// dropped. It also makes all the argument checks.
NResult NleGeneralize(HNLExtractor hExtractor, NInt templateCount, const HNLTemplate* arHTemplates,
                      HNLTemplate* pHTemplate) {
  NleExtractionStatus status = nleesNone;
  NInt baseTemplateIndex = 0;
  const NResult result = NleGeneralizeEx(hExtractor, templateCount, arHTemplates, &status,
                                         &baseTemplateIndex, pHTemplate);
  return NFailed(result) ? nfeatures::PassUpFrom(__func__, result) : N_OK;
}
