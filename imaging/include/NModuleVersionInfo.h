// The record in which every library of the toolkit reports its name, maker
// and version: an 8-bit form with UTF-8 texts and a wide form with UTF-16
// texts, of the same fields in the same order.
#pragma once

#include "NDefs.h"

struct NModuleVersionInfoA {
  NAChar title[128];
  NAChar product[128];
  NAChar company[64];
  NAChar notice[192];
  NInt versionMajor;
  NInt versionMinor;
  NInt versionBuild;
  NInt versionRevision;
  NAChar additionalInfo[256];
};

struct NModuleVersionInfoW {
  NWChar title[128];
  NWChar product[128];
  NWChar company[64];
  NWChar notice[192];
  NInt versionMajor;
  NInt versionMinor;
  NInt versionBuild;
  NInt versionRevision;
  NWChar additionalInfo[256];
};

static_assert(sizeof(NModuleVersionInfoA) == 784);
static_assert(sizeof(NModuleVersionInfoW) == 1552);
