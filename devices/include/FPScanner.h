// Fingerprint scanners: the objects the scanner manager makes for the
// devices the scanner modules in the "FPSmm" folder report, kept current as
// devices arrive and leave.
//
// Scanners belong to the manager (the caller never frees them). A handle
// stays valid until the manager's last uninitialisation, also after its
// device left: such a scanner is stopped, refuses starts and callback
// changes with -7, and answers the rest. Image and notification callbacks
// run on the module's threads; the added and removed callbacks on the
// device monitor's poll thread (or, with direct callbacks off, on the
// thread of the monitor's window). The manager's list exports take the
// manager's lock, so a scanner a caller gets is not taken out under it by a
// report in flight.
//
// Setting a scanner's callback returns once no call of the callback it
// replaced is in flight, so that the old one's data may be freed at once;
// from within one of the library's callbacks it cannot wait and returns at
// once. A stop from within any scanner's callback is refused with -7: the
// stop joins the thread that runs that scanner's callbacks, which may be
// the calling thread or one waiting for it. The last uninitialisation from
// within a callback is refused too; it waits, at most five seconds, for the
// callbacks in flight, and keeps for good what one still running may use.
#pragma once

#include "SensorHubDefs.h"

typedef HNObject HFPScanner;

typedef void(N_STDCALL* FPScannerIsCapturingChangedCallback)(HFPScanner hScanner, void* pParam);
typedef void(N_STDCALL* FPScannerFingerPlacedCallback)(HFPScanner hScanner, void* pParam);
typedef void(N_STDCALL* FPScannerFingerRemovedCallback)(HFPScanner hScanner, void* pParam);
// hImage is valid only during the call: an 8-bit gray image at 500 ppi
// over the module's pixels.
typedef void(N_STDCALL* FPScannerImageScannedCallback)(HFPScanner hScanner, HNObject hImage,
                                                       void* pParam);
typedef void(N_STDCALL* FPScannerManScannerCallbackEx)(HFPScanner hScanner, void* pParam);
typedef void(N_STDCALL* FPScannerManScannerCallbackA)(const NAChar* szId, void* pParam);
typedef void(N_STDCALL* FPScannerManScannerCallbackW)(const NWChar* szId, void* pParam);

NSH_API HNType N_STDCALL FPScannerTypeOf(void);
// Length without terminator; a NULL buffer asks for the length only.
NSH_API NInt N_STDCALL FPScannerGetIdW(HFPScanner hScanner, NWChar* szValue);
NSH_API NInt N_STDCALL FPScannerGetIdA(HFPScanner hScanner, NAChar* szValue);
NSH_API NResult N_STDCALL FPScannerIsCapturing(HFPScanner hScanner, NBool* pValue);
NSH_API NResult N_STDCALL FPScannerSetIsCapturingChangedCallback(
    HFPScanner hScanner, FPScannerIsCapturingChangedCallback pCallback, void* pParam);
NSH_API NResult N_STDCALL FPScannerSetFingerPlacedCallback(HFPScanner hScanner,
                                                           FPScannerFingerPlacedCallback pCallback,
                                                           void* pParam);
NSH_API NResult N_STDCALL FPScannerSetFingerRemovedCallback(
    HFPScanner hScanner, FPScannerFingerRemovedCallback pCallback, void* pParam);
NSH_API NResult N_STDCALL FPScannerSetImageScannedCallback(
    HFPScanner hScanner, FPScannerImageScannedCallback pCallback, void* pParam);
NSH_API NResult N_STDCALL FPScannerStartCapturing(HFPScanner hScanner);
NSH_API NResult N_STDCALL FPScannerStartCapturingForOneImage(HFPScanner hScanner);
NSH_API NResult N_STDCALL FPScannerStopCapturing(HFPScanner hScanner);

// "A;BC": the module names without "FPSmm" and extension; the caller frees
// the text with NFree. Returns its length.
NSH_API NInt N_STDCALL FPScannerManGetAvailableModulesW(NWChar** pSzValue);
NSH_API NInt N_STDCALL FPScannerManGetAvailableModulesA(NAChar** pSzValue);
NSH_API NResult N_STDCALL FPScannerManInitialize(void);
// NULL: every available module; empty names are skipped.
NSH_API NResult N_STDCALL FPScannerManInitializeWithModulesW(const NWChar* szModules);
NSH_API NResult N_STDCALL FPScannerManInitializeWithModulesA(const NAChar* szModules);
NSH_API void N_STDCALL FPScannerManUninitialize(void);
NSH_API NResult N_STDCALL FPScannerManGetScannerCount(NInt* pValue);
NSH_API NResult N_STDCALL FPScannerManGetScanner(NInt index, HFPScanner* pHScanner);
NSH_API NResult N_STDCALL FPScannerManGetScannerByIdW(const NWChar* szId, HFPScanner* pHScanner);
NSH_API NResult N_STDCALL FPScannerManGetScannerByIdA(const NAChar* szId, HFPScanner* pHScanner);
NSH_API NResult N_STDCALL FPScannerManSetScannerAddedCallbackEx(
    FPScannerManScannerCallbackEx pCallback, void* pParam);
NSH_API NResult N_STDCALL FPScannerManSetScannerAddedCallbackA(
    FPScannerManScannerCallbackA pCallback, void* pParam);
NSH_API NResult N_STDCALL FPScannerManSetScannerAddedCallbackW(
    FPScannerManScannerCallbackW pCallback, void* pParam);
NSH_API NResult N_STDCALL FPScannerManSetScannerRemovedCallbackEx(
    FPScannerManScannerCallbackEx pCallback, void* pParam);
NSH_API NResult N_STDCALL FPScannerManSetScannerRemovedCallbackA(
    FPScannerManScannerCallbackA pCallback, void* pParam);
NSH_API NResult N_STDCALL FPScannerManSetScannerRemovedCallbackW(
    FPScannerManScannerCallbackW pCallback, void* pParam);
