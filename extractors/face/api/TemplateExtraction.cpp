/*
 * Builds the template under an owner that frees it on every early return, lets the extraction core
 * fill its single record, and hands it over only at the end.
 */
#include "face/api/TemplateExtraction.h"

#include "nbase/NCheck.h"
#include "NleTemplates.h"
#include "common/ObjectOwner.h"
#include "face/extract/ExtractInternal.h"

namespace nle {

NResult ExtractTemplate(NLExtractor& extractor, HNImage hImage, NleDetectionDetails* pDetails,
                        NleExtractionStatus* pStatus, HNLTemplate* pHTemplate) {
  HNLTemplate hTemplate = nullptr;
  N_CHECK(NLTemplateCreate(&hTemplate));
  nfeatures::ObjectOwner owned(hTemplate);
  HNLRecord hRecord = nullptr;
  N_CHECK(NLTemplateAddRecord(hTemplate, 0, &hRecord));
  NInt status = nleesNone;
  N_CHECK(NleExtractInternal(&extractor.Extract, hImage, pDetails, &status, hRecord));
  *pStatus = static_cast<NleExtractionStatus>(status);
  // A status other than created is a normal outcome: the unfinished template is freed and the call
  // succeeds.
  if (status != nleesTemplateCreated) {
    *pHTemplate = nullptr;
    return N_OK;
  }
  if (extractor.Extract.Compress) {
    HNLTemplate hCompressed = nullptr;
    N_CHECK(NleCompressEx(hTemplate, extractor.Extract.CompressedTemplateSize, &hCompressed));
    // Frees the uncompressed template and takes over the compressed one.
    owned.reset(hCompressed);
  }
  *pHTemplate = owned.release();
  return N_OK;
}

}  // namespace nle
