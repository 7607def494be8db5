// The version 1 stored form of finger records is not part of this build yet:
// its reader reports that the operation is not supported.
#include "FingerStoredForms.h"
#include "NCheck.h"

namespace nrec {

NResult ReadFingerRecordV1(NFRecord&, ByteReader, NUInt, bool, NFRecordInfo*) {
  return nbase::Fail(N_E_NOT_SUPPORTED);
}

}  // namespace nrec
