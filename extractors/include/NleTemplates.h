// Operations on finished face templates.
#pragma once

#include "NFeaturesDefs.h"
#include "NLExtractor.h"
#include "NLTemplate.h"
#include "NleFaceRecords.h"
#include "NleTemplateSize.h"

// A new template for the caller whose records keep the first 1, 5 or 9
// subrecords (Small, Medium or Large) of the source's; the source is not
// changed.
NFEATURES_API NResult NleCompressEx(HNLTemplate hSrcTemplate, NleTemplateSize dstTemplateSize,
                                    HNLTemplate* pHDstTemplate);

// NleCompressEx to the extractor's CompressedTemplateSize.
NFEATURES_API NResult NleCompress(HNLExtractor hExtractor, HNLTemplate hSrcTemplate,
                                  HNLTemplate* pHDstTemplate);

// A new template for the caller holding at most the extractor's
// MaxRecordsPerTemplate records made from the records of all templates, in
// order: their copies when they fit, else majority votes of groups of alike
// records. Every record must have the same subrecord count and size, and one
// CbeffProductType once a record sets it. On success *pStatus is
// nleesTemplateCreated and *pBaseTemplateIndex 0.
NFEATURES_API NResult NleGeneralizeEx(HNLExtractor hExtractor, NInt templateCount,
                                      const HNLTemplate* arHTemplates,
                                      NleExtractionStatus* pStatus, NInt* pBaseTemplateIndex,
                                      HNLTemplate* pHTemplate);

// NleGeneralizeEx without the status and the base template index.
NFEATURES_API NResult NleGeneralize(HNLExtractor hExtractor, NInt templateCount,
                                    const HNLTemplate* arHTemplates, HNLTemplate* pHTemplate);
