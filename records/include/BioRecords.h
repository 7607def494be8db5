// The records library: face, iris and finger records and templates, and the
// library's own information.
#pragma once

#include "NERecord.h"
#include "NETemplate.h"
#include "NFRecord.h"
#include "NLRecord.h"
#include "NLTemplate.h"
#include "NRecordsDefs.h"

// Who made a library and which version it is; texts in UTF-8.
typedef struct NModuleVersionInfoA_ {
  NAChar title[128];
  NAChar product[128];
  NAChar company[64];
  NAChar notice[192];
  NInt versionMajor;
  NInt versionMinor;
  NInt versionBuild;
  NInt versionRevision;
  NAChar additionalInfo[256];
} NModuleVersionInfoA;

// The same record with wide texts.
typedef struct NModuleVersionInfoW_ {
  NWChar title[128];
  NWChar product[128];
  NWChar company[64];
  NWChar notice[192];
  NInt versionMajor;
  NInt versionMinor;
  NInt versionBuild;
  NInt versionRevision;
  NWChar additionalInfo[256];
} NModuleVersionInfoW;

NREC_API NResult BioRecordsGetInfoA(NModuleVersionInfoA* pInfo);
NREC_API NResult BioRecordsGetInfoW(NModuleVersionInfoW* pInfo);
