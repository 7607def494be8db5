// The stored forms of finger records are not part of this build yet: every
// reader, parser and writer reports that the operation is not supported.
#include "FingerStoredForms.h"
#include "NCheck.h"

namespace nrec {

namespace {

NResult NotSupported() { return nbase::Fail(N_E_NOT_SUPPORTED); }

}  // namespace

NResult ReadFingerRecordV2(NFRecord&, ByteReader, NUInt, bool, NFRecordInfo*) {
  return NotSupported();
}

NResult ReadFingerRecordV3(NFRecord&, ByteReader, NUInt, bool, NFRecordInfo*) {
  return NotSupported();
}

NResult ParseStoredSubRecordV2(NFRecord&, NFSubRecord&) { return NotSupported(); }

NResult ParseStoredSubRecordV3(NFRecord&, NFSubRecord&) { return NotSupported(); }

NResult WriteFingerRecordV2(NFRecord&, void*, NSizeType, NUInt, NSizeType*) {
  return NotSupported();
}

NResult WriteFingerRecordV3(NFRecord&, void*, NSizeType, NUInt, NSizeType*) {
  return NotSupported();
}

}  // namespace nrec
