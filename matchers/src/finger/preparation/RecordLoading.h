// Loading stored finger and palm records into the matcher's work records.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "finger/parameters/FingerParameters.h"

namespace nmatch::finger {

// The loader's flags for the probe. What the matcher does not use is not
// read: singular points and the orientation grid always; curvatures, Gs
// and the additional subrecords when they are switched off.
NUInt ProbeLoadFlags(const EngineParameters& parameters);
// The probe's flags, and gallery records are parsed from the caller's
// buffer only as far as they are compared.
NUInt GalleryLoadFlags(const EngineParameters& parameters);

// The neighbour lists the matcher compares: four or eight neighbours with
// their indexes.
NInt MatchedRidgeCountsType(const EngineParameters& parameters);

// Loads a stored record into a work record, refuses a palm record in a
// finger matcher and the reverse (-10), remembers the ridge-counts type it
// was stored with in *pStoredType, and converts its neighbour lists to
// ridgeCountsType.
NResult LoadRecord(HNObject hRecord, const void* pBuffer, NSizeType bufferSize, NUInt flags,
                   NBool isPalm, NInt ridgeCountsType, NInt* pStoredType);

}  // namespace nmatch::finger
