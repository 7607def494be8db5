#include "face/SubrecordBlocks.h"

#include "nbase/NCheck.h"
#include "NMemory.h"

namespace nrec {

namespace {

constexpr NSizeType kBlockAlignment = 16;

// Replaces a block by a larger one. The old block is freed only once the new
// one exists, so a failure leaves the slot as it was; the contents need not
// survive, since the load overwrites them.
NResult GrowSubrecordBlock(const NLRecord* pRecord, NSizeType size, NByte*& slot) {
  NByte* block = nullptr;
  N_CHECK(AllocateSubrecordBlock(pRecord, size, &block));
  FreeSubrecordBlock(pRecord, slot);
  slot = block;
  return N_OK;
}

}  // namespace

NResult AllocateSubrecordBlock(const NLRecord* pRecord, NSizeType size, NByte** pBlock) {
  void* block = nullptr;
  const NResult result = pRecord->IsReloadable
                             ? NAlignedOffsetAlloc(size, kBlockAlignment, 0, &block)
                             : NAlloc(size, &block);
  if (NFailed(result)) return nbase::PassUp(result);
  *pBlock = static_cast<NByte*>(block);
  return N_OK;
}

void FreeSubrecordBlock(const NLRecord* pRecord, NByte* block) {
  if (pRecord->IsReloadable) {
    NAlignedFree(block);
  } else {
    NFree(block);
  }
}

void ReleaseSubrecords(NLRecord* pRecord) {
  if (!pRecord->ReferencesBuffer) {
    for (NInt i = 0; i < pRecord->Subrecords.Count; ++i) {
      FreeSubrecordBlock(pRecord, pRecord->Subrecords.Items[i]);
    }
  }
  pRecord->Subrecords.Count = 0;
}

NResult PrepareSubrecords(NLRecord* pRecord, NInt count, NInt size) {
  NList<NByte*>& subrecords = pRecord->Subrecords;
  while (subrecords.Count > count) {
    --subrecords.Count;
    if (!pRecord->ReferencesBuffer) FreeSubrecordBlock(pRecord, subrecords.Items[subrecords.Count]);
  }
  N_CHECK(nbase::ListEnsureCapacity(subrecords, count));
  if (pRecord->ReferencesBuffer) {
    // The load points every slot into the buffer; until then they hold nothing.
    while (subrecords.Count < count) {
      N_CHECK(N_LIST_ADD(pRecord->Subrecords, static_cast<NByte*>(nullptr)));
    }
    return N_OK;
  }
  if (size > pRecord->SubrecordSize) {
    for (NInt i = 0; i < subrecords.Count; ++i) {
      N_CHECK(GrowSubrecordBlock(pRecord, static_cast<NSizeType>(size), subrecords.Items[i]));
    }
  }
  while (subrecords.Count < count) {
    NByte* block = nullptr;
    N_CHECK(AllocateSubrecordBlock(pRecord, static_cast<NSizeType>(size), &block));
    const NResult added = N_LIST_ADD(pRecord->Subrecords, block);
    if (NFailed(added)) {
      FreeSubrecordBlock(pRecord, block);
      return nbase::PassUp(added);
    }
  }
  return N_OK;
}

}  // namespace nrec
