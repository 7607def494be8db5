#include "scanner/FPScannerType.h"

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "NStrings.h"
#include "scanner/ScannerCallbacks.h"
#include "support/IdText.h"

namespace sensorhub {
namespace {

void FPScannerDispose(HNObject hScanner) {
  FPScannerRecord& scanner = AsFPScanner(hScanner);
  if (scanner.scanner != nullptr) {
    if (scanner.capturing) scanner.scanner->table->StopCapturing(scanner.scanner);
    ReleaseHandle(scanner.scanner);
  }
  NFree(scanner.id);
  NObjectFreeInstance(hScanner);
}

constexpr NType kFPScannerType = {.name = u"FPScanner",
                                  .parentTypeOf = NObjectTypeOf,
                                  .instanceSize = sizeof(FPScannerRecord),
                                  .dispose = FPScannerDispose};

// Steps after the object exists; a failure leaves it to the caller to free.
NResult OpenDevice(HNObject object, const NWChar* szId) {
  FPScannerRecord& scanner = AsFPScanner(object);
  BSTR id = BstrFromId(szId);
  if (id == nullptr) return nbase::Fail(N_E_FAILED);
  ScannerImpl* handle = nullptr;
  const HRESULT created = CreateScanner(id, &handle);
  SysFreeString(id);
  if (created < 0) return nbase::Fail(N_E_FAILED);
  scanner.scanner = handle;
  if (SetCallbacks(handle, object, ScannerImageScanned, ScannerNotified, ScannerValueIgnored) < 0) {
    return nbase::Fail(N_E_FAILED);
  }
  return NStrCloneW(szId, &scanner.id);
}

}  // namespace

const NType& FPScannerType() { return kFPScannerType; }

NResult FPScannerCreate(const NWChar* szId, HFPScanner* pHScanner) {
  N_CHECK_NOT_NULL(szId);
  N_CHECK_NOT_NULL(pHScanner);
  *pHScanner = nullptr;
  HNObject object = nullptr;
  N_CHECK(NObjectCreate(&kFPScannerType, &object));
  const NResult opened = OpenDevice(object, szId);
  if (NFailed(opened)) {
    NObjectFree(object);
    return opened;
  }
  object->owner = object;
  *pHScanner = object;
  return N_OK;
}

}  // namespace sensorhub
