/*
 * Serialises a record into a new block in two passes, asking for the size and then writing, and
 * hands the block over only when both agree.
 */
#include "finger/quality/StoredRecord.h"

#include "nbase/NCheck.h"
#include "NMemory.h"

namespace nfe {

NResult NfeSaveRecord(HNObject hRecord, void** ppBuffer, NSizeType* pSize) {
  *ppBuffer = nullptr;
  NSizeType size = 0;
  N_CHECK(NFRecordGetSize(hRecord, 0, &size));
  void* pBlock = nullptr;
  N_CHECK(NAlloc(size, &pBlock));
  NSizeType written = 0;
  NResult result = NFRecordSaveToMemory(hRecord, pBlock, size, 0, &written);
  // The announced size is what callers receive, so it must match the bytes written.
  if (NSucceeded(result) && written != size) result = nbase::Fail(N_E_FAILED);
  if (NFailed(result)) {
    NFree(pBlock);
    return result;
  }
  *ppBuffer = pBlock;
  *pSize = size;
  return N_OK;
}

}  // namespace nfe
