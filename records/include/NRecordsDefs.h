// Conventions shared by every interface of the records library.
#pragma once

#include "NDefs.h"
#include "NObject.h"
#include "NRecordFlags.h"

// Every export of the records library.
#define NREC_API N_EXTERN_C N_EXPORT

// The most records a one-modality template holds.
#define NLT_MAX_RECORD_COUNT 255
#define NET_MAX_RECORD_COUNT 255
