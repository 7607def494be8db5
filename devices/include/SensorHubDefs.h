// Conventions shared by every interface of the device library.
#pragma once

#include "NDefs.h"
#include "NErrors.h"
#include "NObject.h"

// Every export of the device library.
#define NSH_API N_EXTERN_C N_EXPORT

// The calling convention of the exports and of the plug-in interface, which
// has no meaning on this processor.
#define N_STDCALL

// One entry of a camera's video formats (12 bytes). Two formats are the same
// entry only when all 12 bytes are equal.
typedef struct VideoFormat_ {
  NInt width;
  NInt height;
  float frameRate;
} VideoFormat;
