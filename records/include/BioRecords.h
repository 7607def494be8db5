// The records library: face, iris and finger records and templates, the
// multi-modal template, and the library's own information.
#pragma once

#include "NERecord.h"
#include "NETemplate.h"
#include "NFRecord.h"
#include "NFTemplate.h"
#include "NLRecord.h"
#include "NLTemplate.h"
#include "NModuleVersionInfo.h"
#include "NRecordsDefs.h"
#include "NTemplate.h"

NREC_API NResult BioRecordsGetInfoA(NModuleVersionInfoA* pInfo);
NREC_API NResult BioRecordsGetInfoW(NModuleVersionInfoW* pInfo);
