// The FPScanner exports. Each holds its scanner for the length of the call
// (ScannerHandles.h); the record's shared fields are read and written under
// its lock, and starts and stops are serialised by its operation lock.
#include <mutex>

#include "FPScanner.h"
#include "nbase/NCheck.h"
#include "NStrings.h"
#include "info/Texts.h"
#include "scanner/FPScannerType.h"
#include "scanner/ScannerCallbacks.h"
#include "scanner/ScannerHandles.h"
#include "support/CallbackScope.h"

using sensorhub::FPScannerRecord;
using sensorhub::ScannerHold;

namespace {

// Stores a callback and its data unless the scanner left, then waits until
// no call of the one it replaced runs, so that the caller may free that
// one's data; from within one of the library's callbacks it cannot wait
// (the call in flight may be the caller's own, or wait for it).
template <typename Callback>
NResult SetCallback(HFPScanner hScanner, Callback FPScannerRecord::*callback,
                    void* FPScannerRecord::*param, Callback value, void* pParam) {
  NErrorReset();
  ScannerHold scanner;
  N_CHECK(scanner.Take(hScanner));
  {
    std::lock_guard fields(scanner.Control().fields);
    if (scanner.Record().removed) return nbase::Fail(N_E_INVALID_OPERATION);
    scanner.Record().*callback = value;
    scanner.Record().*param = pParam;
  }
  if (!sensorhub::CallbackScope::InsideAny()) scanner.Control().callbacks.AwaitEarlier();
  return N_OK;
}

// Starts capture through `start` unless the scanner left or captures. From
// within a scanner callback the start only tries the operation lock: a stop
// or a removal holding it may be joining the very thread the callback runs
// on, and the start then finds the scanner busy.
template <typename Start>
NResult StartWith(HFPScanner hScanner, Start start) {
  NErrorReset();
  ScannerHold scanner;
  N_CHECK(scanner.Take(hScanner));
  FPScannerRecord& record = scanner.Record();
  std::unique_lock operation(scanner.Control().operation, std::defer_lock);
  if (sensorhub::CallbackScope::InsideScannerCallback()) {
    if (!operation.try_lock()) return nbase::Fail(N_E_INVALID_OPERATION);
  } else {
    operation.lock();
  }
  {
    std::lock_guard fields(scanner.Control().fields);
    if (record.removed || record.capturing) return nbase::Fail(N_E_INVALID_OPERATION);
  }
  if (start(record.scanner) < 0) return nbase::Fail(N_E_FAILED);
  {
    std::lock_guard fields(scanner.Control().fields);
    record.capturing = NTrue;
  }
  operation.unlock();
  sensorhub::CapturingChanged(hScanner);
  return N_OK;
}

}  // namespace

HNType FPScannerTypeOf(void) { return &sensorhub::FPScannerType(); }

NInt FPScannerGetIdW(HFPScanner hScanner, NWChar* szValue) {
  NErrorReset();
  ScannerHold scanner;
  N_CHECK(scanner.Take(hScanner));
  return NStrCopyW(scanner.Record().id, szValue);
}

NInt FPScannerGetIdA(HFPScanner hScanner, NAChar* szValue) {
  NErrorReset();
  ScannerHold scanner;
  N_CHECK(scanner.Take(hScanner));
  return NStrW2ADst(scanner.Record().id, szValue);
}

NResult FPScannerIsCapturing(HFPScanner hScanner, NBool* pValue) {
  NErrorReset();
  ScannerHold scanner;
  N_CHECK(scanner.Take(hScanner));
  N_CHECK_NOT_NULL(pValue);
  std::lock_guard fields(scanner.Control().fields);
  // A scanner that left captures nothing from that moment, though the
  // removal's stop of its module may still be under way.
  const FPScannerRecord& record = scanner.Record();
  *pValue = record.capturing != 0 && record.removed == 0 ? NTrue : NFalse;
  return N_OK;
}

NResult FPScannerSetIsCapturingChangedCallback(HFPScanner hScanner,
                                               FPScannerIsCapturingChangedCallback pCallback,
                                               void* pParam) {
  return SetCallback(hScanner, &FPScannerRecord::capturingChanged,
                     &FPScannerRecord::capturingChangedParam, pCallback, pParam);
}

NResult FPScannerSetFingerPlacedCallback(HFPScanner hScanner,
                                         FPScannerFingerPlacedCallback pCallback, void* pParam) {
  return SetCallback(hScanner, &FPScannerRecord::fingerPlaced, &FPScannerRecord::fingerPlacedParam,
                     pCallback, pParam);
}

NResult FPScannerSetFingerRemovedCallback(HFPScanner hScanner,
                                          FPScannerFingerRemovedCallback pCallback, void* pParam) {
  return SetCallback(hScanner, &FPScannerRecord::fingerRemoved,
                     &FPScannerRecord::fingerRemovedParam, pCallback, pParam);
}

NResult FPScannerSetImageScannedCallback(HFPScanner hScanner,
                                         FPScannerImageScannedCallback pCallback, void* pParam) {
  return SetCallback(hScanner, &FPScannerRecord::imageScanned, &FPScannerRecord::imageScannedParam,
                     pCallback, pParam);
}

NResult FPScannerStartCapturing(HFPScanner hScanner) {
  return StartWith(hScanner, [](ScannerImpl* object) { return object->table->StartCapturing(object); });
}

NResult FPScannerStartCapturingForOneImage(HFPScanner hScanner) {
  return StartWith(hScanner,
                   [](ScannerImpl* object) { return object->table->CaptureOneImage(object, 0); });
}

NResult FPScannerStopCapturing(HFPScanner hScanner) {
  NErrorReset();
  ScannerHold scanner;
  N_CHECK(scanner.Take(hScanner));
  // The module's stop joins the thread that runs its scanner's callbacks:
  // from within any scanner's callback it could wait on itself, or on a
  // thread that waits for this one.
  if (sensorhub::CallbackScope::InsideScannerCallback()) {
    return nbase::Fail(N_E_INVALID_OPERATION, sensorhub::text::kStopInScannerCallback);
  }
  FPScannerRecord& record = scanner.Record();
  std::unique_lock operation(scanner.Control().operation);
  {
    std::lock_guard fields(scanner.Control().fields);
    // A scanner that left was stopped with its device.
    if (!record.capturing || record.removed) return N_OK;
    record.capturing = NFalse;
  }
  // The scanner stops either way; the module's answer changes nothing.
  record.scanner->table->StopCapturing(record.scanner);
  operation.unlock();
  sensorhub::CapturingChanged(hScanner);
  return N_OK;
}
