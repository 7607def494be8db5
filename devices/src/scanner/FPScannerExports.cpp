// The FPScanner exports.
#include "FPScanner.h"
#include "nbase/NCheck.h"
#include "nbase/NObjectHelpers.h"
#include "NStrings.h"
#include "info/Texts.h"
#include "scanner/FPScannerType.h"
#include "support/CallbackScope.h"

using sensorhub::AsFPScanner;
using sensorhub::FPScannerRecord;

namespace {

// Stores a callback and its data unless the scanner left.
template <typename Callback>
NResult SetCallback(HFPScanner hScanner, Callback FPScannerRecord::*callback,
                    void* FPScannerRecord::*param, Callback value, void* pParam) {
  NErrorReset();
  N_CHECK_HANDLE(hScanner, FPScannerTypeOf());
  FPScannerRecord& scanner = AsFPScanner(hScanner);
  if (scanner.removed) return nbase::Fail(N_E_INVALID_OPERATION);
  scanner.*callback = value;
  scanner.*param = pParam;
  return N_OK;
}

void CapturingChanged(HFPScanner hScanner) {
  const FPScannerRecord& scanner = AsFPScanner(hScanner);
  if (scanner.capturingChanged != nullptr) {
    scanner.capturingChanged(hScanner, scanner.capturingChangedParam);
  }
}

// Starts capture through `start` unless the scanner left or captures.
template <typename Start>
NResult StartWith(HFPScanner hScanner, Start start) {
  NErrorReset();
  N_CHECK_HANDLE(hScanner, FPScannerTypeOf());
  FPScannerRecord& scanner = AsFPScanner(hScanner);
  if (scanner.removed || scanner.capturing) return nbase::Fail(N_E_INVALID_OPERATION);
  if (start(scanner.scanner) < 0) return nbase::Fail(N_E_FAILED);
  scanner.capturing = NTrue;
  CapturingChanged(hScanner);
  return N_OK;
}

}  // namespace

HNType FPScannerTypeOf(void) { return &sensorhub::FPScannerType(); }

NInt FPScannerGetIdW(HFPScanner hScanner, NWChar* szValue) {
  NErrorReset();
  N_CHECK_HANDLE(hScanner, FPScannerTypeOf());
  return NStrCopyW(AsFPScanner(hScanner).id, szValue);
}

NInt FPScannerGetIdA(HFPScanner hScanner, NAChar* szValue) {
  NErrorReset();
  N_CHECK_HANDLE(hScanner, FPScannerTypeOf());
  return NStrW2ADst(AsFPScanner(hScanner).id, szValue);
}

NResult FPScannerIsCapturing(HFPScanner hScanner, NBool* pValue) {
  NErrorReset();
  N_CHECK_HANDLE(hScanner, FPScannerTypeOf());
  N_CHECK_NOT_NULL(pValue);
  *pValue = AsFPScanner(hScanner).capturing != 0 ? NTrue : NFalse;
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
  return StartWith(hScanner, [](ScannerImpl* handle) { return StartCapturing(handle); });
}

NResult FPScannerStartCapturingForOneImage(HFPScanner hScanner) {
  return StartWith(hScanner, [](ScannerImpl* handle) { return CaptureOneImage(handle, 0); });
}

NResult FPScannerStopCapturing(HFPScanner hScanner) {
  NErrorReset();
  N_CHECK_HANDLE(hScanner, FPScannerTypeOf());
  FPScannerRecord& scanner = AsFPScanner(hScanner);
  if (!scanner.capturing) return N_OK;
  // The module's stop waits for the thread that runs the scanner's
  // callbacks: from within one of them it would wait on itself.
  if (sensorhub::CallbackScope::InsideCallbackOf(scanner.scanner)) {
    return nbase::Fail(N_E_INVALID_OPERATION, sensorhub::text::kStopInOwnCallback);
  }
  scanner.capturing = NFalse;
  // The scanner stops either way; the module's answer changes nothing.
  scanner.scanner->table->StopCapturing(scanner.scanner);
  CapturingChanged(hScanner);
  return N_OK;
}
