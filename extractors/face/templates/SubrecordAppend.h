// New subrecord blocks appended to a face record that the extractor fills.
#pragma once

#include "NDefs.h"
#include "biorecords/NRecordLayouts.h"

namespace nle {

// Appends a block of the record's SubrecordSize bytes, allocated as the
// record frees it (16-byte aligned for a reloadable record), and hands it out
// for filling.
NResult AppendSubrecord(NLRecord* pRecord, NByte** pBlock);

}  // namespace nle
