// What self-matching and generalisation share about the records they
// match: the matcher reads records in their default stored form, and both
// address the six subrecords in the matcher's order.
#pragma once

#include "biorecords/NFRecordLayout.h"

namespace nfe {

// The subrecords of a record in the order of NfmMatchDetails.SubRecords.
inline constexpr NFSubRecord NFRecord::*kSubRecordsByKind[] = {
    &NFRecord::SubRecord,      &NFRecord::InvertedSubRecord,
    &NFRecord::AuxSubRecord,   &NFRecord::AuxInvertedSubRecord,
    &NFRecord::LightSubRecord, &NFRecord::LightInvertedSubRecord};

// The record's default stored form in a block of NAlloc that the caller
// frees with NFree; -1 when the record writes another size than it
// announced. Nothing is left on failure.
NResult NfeSaveRecord(HNObject hRecord, void** ppBuffer, NSizeType* pSize);

}  // namespace nfe
