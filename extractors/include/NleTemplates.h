// Operations on finished face templates.
#pragma once

#include "NFeaturesDefs.h"
#include "NLTemplate.h"
#include "NleTemplateSize.h"

// A new template for the caller whose records keep the first 1, 5 or 9
// subrecords (Small, Medium or Large) of the source's; the source is not
// changed.
NFEATURES_API NResult NleCompressEx(HNLTemplate hSrcTemplate, NleTemplateSize dstTemplateSize,
                                    HNLTemplate* pHDstTemplate);
