// The extractor library: the face extractor object, its operations on face
// templates, the iris extractor object, and the library's own information.
#pragma once

#include "NFExtractor.h"
#include "NFeaturesDefs.h"
#include "NEExtractor.h"
#include "NLExtractor.h"
#include "NleExtraction.h"
#include "NleFaceDetection.h"
#include "NModuleVersionInfo.h"
#include "NleTemplates.h"

NFEATURES_API NResult BioFeaturesGetInfoA(NModuleVersionInfoA* pInfo);
NFEATURES_API NResult BioFeaturesGetInfoW(NModuleVersionInfoW* pInfo);
