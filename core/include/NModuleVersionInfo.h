// The information record each library's GetInfo export fills.
#pragma once

#include <assert.h>

#include "NDefs.h"

// Who made a library and which version it is; texts in UTF-8. Its fields
// are named in lower camel case, unlike the other public structures, and
// keep those names: programs written for the record use them.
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

static_assert(sizeof(NModuleVersionInfoA) == 128 + 128 + 64 + 192 + 4 * 4 + 256);
static_assert(sizeof(NModuleVersionInfoW) == 2 * (128 + 128 + 64 + 192 + 256) + 4 * 4);
