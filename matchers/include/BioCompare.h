// The matching library: record, template and multi-modal matchers for
// fingers, palms, irises and faces, their match details, and the library's
// own information.
#pragma once

#include "NEMatcher.h"
#include "NFMatcher.h"
#include "NLMatcher.h"
#include "NMatcher.h"
#include "NMatchersDefs.h"
#include "NModuleVersionInfo.h"
#include "NesMatcher.h"
#include "NfsMatcher.h"
#include "NlsMatcher.h"

NMATCH_API NResult BioCompareGetInfoA(NModuleVersionInfoA* pInfo);
NMATCH_API NResult BioCompareGetInfoW(NModuleVersionInfoW* pInfo);
