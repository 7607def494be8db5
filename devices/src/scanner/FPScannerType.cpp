#include "scanner/FPScannerType.h"

#include <mutex>
#include <new>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "NStrings.h"
#include "scanner/ScannerCallbacks.h"
#include "scanner/ScannerControl.h"
#include "scanner/ScannerHandles.h"
#include "support/CallbackScope.h"
#include "support/IdText.h"
#include "support/OpenedScanners.h"

namespace sensorhub {
namespace {

// Takes the module's calls back from the record, stops the object and lets
// go of the manager's reference to it (another owner may keep it). The stop
// joins the capture thread, so once it returned no callback of the object
// runs on the record.
void Release(ScannerImpl* object) {
  object->table->SetCallbacks(object, nullptr, nullptr, nullptr, nullptr);
  object->table->StopCapturing(object);
  ReleaseScanner(object, ScannerOwner::kManager);
}

void FPScannerDispose(HNObject hScanner) {
  FPScannerRecord& scanner = AsFPScanner(hScanner);
  // Set when a creation failed half-way; otherwise released already.
  if (scanner.scanner != nullptr) Release(scanner.scanner);
  NFree(scanner.id);
  delete scanner.control;
  NObjectFreeInstance(hScanner);
}

constexpr NType kFPScannerType = {.name = u"FPScanner",
                                  .parentTypeOf = NObjectTypeOf,
                                  .instanceSize = sizeof(FPScannerRecord),
                                  .dispose = FPScannerDispose};

// Steps after the object exists; a failure leaves it to the caller to free.
NResult OpenDevice(HNObject object, const NWChar* szId) {
  FPScannerRecord& scanner = AsFPScanner(object);
  scanner.control = new (std::nothrow) ScannerControl;
  if (scanner.control == nullptr) return nbase::Fail(N_E_OUT_OF_MEMORY);
  BSTR id = BstrFromId(szId);
  if (id == nullptr) return nbase::Fail(N_E_FAILED);
  ScannerImpl* handle = nullptr;
  const HRESULT created = OpenScanner(id, ScannerOwner::kManager, &handle);
  SysFreeString(id);
  if (created < 0) return nbase::Fail(N_E_FAILED);
  scanner.scanner = handle;
  if (handle->table->SetCallbacks(handle, object, ScannerImageScanned, ScannerNotified,
                                  ScannerValueIgnored) < 0) {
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
  NResult result = OpenDevice(object, szId);
  if (NSucceeded(result)) result = AddToRound(object);
  if (NFailed(result)) {
    NObjectFree(object);
    return result;
  }
  object->owner = object;
  *pHScanner = object;
  return N_OK;
}

void ReleaseScannerObject(HNObject hScanner) {
  FPScannerRecord& scanner = AsFPScanner(hScanner);
  ScannerControl& control = *scanner.control;
  const bool joinable = !CallbackScope::InsideScannerCallback();
  std::unique_lock operation(control.operation, std::defer_lock);
  if (joinable) operation.lock();
  ScannerImpl* object = nullptr;
  {
    std::lock_guard fields(control.fields);
    scanner.removed = NTrue;
    if (!joinable) return;
    object = scanner.scanner;
    scanner.scanner = nullptr;
    scanner.capturing = NFalse;
  }
  if (object != nullptr) Release(object);
}

}  // namespace sensorhub
