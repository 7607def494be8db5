/*
 * Allocates a subrecord block and adds it to the record's list, which then holds the pointer.
 */
#include "face/templates/SubrecordAppend.h"

#include "nbase/NCheck.h"
#include "NMemory.h"

namespace nle {

NResult AppendSubrecord(NLRecord* pRecord, NByte** pBlock) {
  constexpr NSizeType kReloadableAlignment = 16;
  const auto size = static_cast<NSizeType>(pRecord->SubrecordSize);
  void* block = nullptr;
  N_CHECK(pRecord->IsReloadable ? NAlignedOffsetAlloc(size, kReloadableAlignment, 0, &block)
                                : NAlloc(size, &block));
  const NResult added = N_LIST_ADD(pRecord->Subrecords, static_cast<NByte*>(block));
  // The list did not take the block, so it is freed here, with the function that matches its
  // allocation.
  if (NFailed(added)) {
    if (pRecord->IsReloadable) {
      NAlignedFree(block);
    } else {
      NFree(block);
    }
    return nbase::PassUp(added);
  }
  *pBlock = static_cast<NByte*>(block);
  return N_OK;
}

}  // namespace nle
