// The subrecord blocks of a face record: plain blocks, or 16-byte aligned
// ones for a reloadable record, whose blocks vector code compares.
#pragma once

#include "NDefs.h"
#include "biorecords/NRecordLayouts.h"

namespace nrec {

NResult AllocateSubrecordBlock(const NLRecord* pRecord, NSizeType size, NByte** pBlock);
void FreeSubrecordBlock(const NLRecord* pRecord, NByte* block);

// Frees the blocks the record owns and empties the list; the capacity stays.
void ReleaseSubrecords(NLRecord* pRecord);

// Gives the record count slots, each a block of at least size bytes, ready
// to be overwritten by a load; or, for a record that references its buffer,
// count slots to be pointed into it. Blocks are never shrunk. On failure the
// record stays consistent: every slot in the list holds a block of at least
// the record's current SubrecordSize.
NResult PrepareSubrecords(NLRecord* pRecord, NInt count, NInt size);

}  // namespace nrec
