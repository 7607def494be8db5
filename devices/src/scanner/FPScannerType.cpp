#include "scanner/FPScannerType.h"

#include "nbase/NCheck.h"
#include "NImage.h"
#include "NMemory.h"
#include "NPixelFormat.h"
#include "NStrings.h"
#include "support/CallGate.h"
#include "support/IdText.h"

namespace sensorhub {
namespace {

constexpr float kScannerResolution = 500.0F;

// The module callbacks go through the gate: while the scanners' last
// uninitialisation runs they are dropped, and those in flight are waited for
// before the scanners go.
void N_STDCALL ImageScanned(void* context, LONG width, LONG height, const BYTE* pixels) {
  const GateEntry entry(ScannerCallGate());
  if (!entry) return;
  const FPScannerRecord& scanner = AsFPScanner(static_cast<HNObject>(context));
  const FPScannerImageScannedCallback callback = scanner.imageScanned;
  if (callback == nullptr || width <= 0 || height <= 0 || pixels == nullptr) return;
  HNImage image = nullptr;
  // The module's pixels are only lent: the image wraps them for the call.
  const NResult wrapped = NImageCreateWrapper(
      NPF_GRAY8, static_cast<NUInt>(width), static_cast<NUInt>(height), static_cast<NUInt>(width),
      kScannerResolution, kScannerResolution, const_cast<BYTE*>(pixels), NFalse, &image);
  if (NFailed(wrapped)) return;
  callback(static_cast<HNObject>(context), image, scanner.imageScannedParam);
  NObjectFree(image);
}

void N_STDCALL Notified(void* context, LONG type) {
  const GateEntry entry(ScannerCallGate());
  if (!entry) return;
  const FPScannerRecord& scanner = AsFPScanner(static_cast<HNObject>(context));
  if (type == SCANNER_NOTIFY_FINGER_PLACED && scanner.fingerPlaced != nullptr) {
    scanner.fingerPlaced(static_cast<HNObject>(context), scanner.fingerPlacedParam);
  } else if (type == SCANNER_NOTIFY_FINGER_REMOVED && scanner.fingerRemoved != nullptr) {
    scanner.fingerRemoved(static_cast<HNObject>(context), scanner.fingerRemovedParam);
  }
}

void N_STDCALL IgnoreValue(void*, LONG) {}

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
  if (SetCallbacks(handle, object, ImageScanned, Notified, IgnoreValue) < 0) {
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
