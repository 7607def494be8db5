// The fingerprint-scanner plug-in interface and the library's flat
// scanner-support interface over it.
//
// A scanner module (FPSmm<name>.so in the "FPSmm" folder beside the library)
// exports the eight FPSMM_* entry points below and makes, per opened
// scanner, a ScannerImpl: an object whose first word points to a table of
// member functions, each taking the object first. The table is a C struct
// rather than a C++ class because a g++ virtual destructor takes two slots,
// which would move every member after it; slot 0 is the deleting destructor.
//
// Results are HRESULT values (negative: failure), device ids BSTRs and
// parameters VARIANTs. The flat exports record nothing in the error record.
#pragma once

#include "SensorHubDefs.h"
#include "platform/OleAuto.h"
#include "platform/WinTypes.h"

struct ScannerImpl;

// A scanned image: 8-bit gray pixels with a stride equal to the width.
typedef void(N_STDCALL* ScannerImageCallback)(void* context, LONG width, LONG height,
                                              const BYTE* pixels);
// Types 3 (finger placed) and 4 (finger removed); others mean nothing here.
typedef void(N_STDCALL* ScannerNotifyCallback)(void* context, LONG type);
// The module's own third callback; its value means what the module says.
typedef void(N_STDCALL* ScannerValueCallback)(void* context, LONG value);

#define SCANNER_NOTIFY_FINGER_PLACED 3
#define SCANNER_NOTIFY_FINGER_REMOVED 4

// The pass-through values of the member functions, pointer-sized so that a
// module may pass addresses.
typedef LONG_PTR ScannerValue;

struct ScannerImplTable {
  // flag 1: destroy and free the object.
  void(N_STDCALL* DeleteThis)(ScannerImpl* self, LONG flag);
  HRESULT(N_STDCALL* WaitForImage)(ScannerImpl* self, ScannerValue a, ScannerValue b,
                                   ScannerValue c, ScannerValue d, ScannerValue e);
  HRESULT(N_STDCALL* CaptureOneImage)(ScannerImpl* self, ScannerValue value);
  HRESULT(N_STDCALL* StartCapturing)(ScannerImpl* self);
  HRESULT(N_STDCALL* StopCapturing)(ScannerImpl* self);
  HRESULT(N_STDCALL* SaveImage)(ScannerImpl* self, ScannerValue value);
  HRESULT(N_STDCALL* GetWaitNewTouch)(ScannerImpl* self, ScannerValue value);
  HRESULT(N_STDCALL* SetWaitNewTouch)(ScannerImpl* self, ScannerValue value);
  // A new BSTR that the caller frees.
  HRESULT(N_STDCALL* GetDeviceID)(ScannerImpl* self, BSTR* pId);
  HRESULT(N_STDCALL* Open)(ScannerImpl* self, BSTR id);
  HRESULT(N_STDCALL* SetCallbacks)(ScannerImpl* self, void* context, ScannerImageCallback image,
                                   ScannerNotifyCallback notify, ScannerValueCallback value);
  HRESULT(N_STDCALL* UseDirectCallbacks)(ScannerImpl* self, LONG flag);
  HRESULT(N_STDCALL* GetParameter)(ScannerImpl* self, LONG id, VARIANT* pValue);
  HRESULT(N_STDCALL* SetParameter)(ScannerImpl* self, LONG id, VARIANT value);
};

struct ScannerImpl {
  const ScannerImplTable* table;
};

// The module's entry points, by these names.
#define FPSMM_INIT "_Init"
#define FPSMM_TERMINATE "_Terminate"
#define FPSMM_CHECK_ID "_CheckID"
#define FPSMM_CREATE_SCANNER_IMPL "_CreateScannerImpl"
#define FPSMM_GET_DEVICE_COUNT "_GetDeviceCount"
#define FPSMM_ENUM_DEVICE_IDS "_EnumDeviceIDs"
#define FPSMM_SET_DEVICE_STATUS_HWND "_SetDeviceStatusHWnd"
#define FPSMM_GET_ERR_DESCR "_GetErrDescr"

typedef HRESULT(N_STDCALL* FPSmmInitProc)(void);
typedef HRESULT(N_STDCALL* FPSmmTerminateProc)(void);
// Not negative when the module serves the device.
typedef HRESULT(N_STDCALL* FPSmmCheckIdProc)(BSTR id);
typedef HRESULT(N_STDCALL* FPSmmCreateScannerImplProc)(ScannerImpl** ppScanner);
// Required to exist, never called.
typedef HRESULT(N_STDCALL* FPSmmGetDeviceCountProc)(LONG* pCount);
// Writes at most `capacity` new BSTRs (the caller's then) and their number.
typedef HRESULT(N_STDCALL* FPSmmEnumDeviceIdsProc)(LONG capacity, BSTR* ids, LONG* pCount);
// Optional: the module posts SCANNER_MONITOR_MESSAGE to the window as
// devices come and go; 0 when the monitor stops.
typedef HRESULT(N_STDCALL* FPSmmSetDeviceStatusHWndProc)(HWND window);
// The number of characters written for a code of the module, 0 otherwise.
typedef LONG(N_STDCALL* FPSmmGetErrDescrProc)(HRESULT code, char* buffer, LONG size);

// What a status-window module posts to the monitor's window: WM_USER + 102,
// wParam the kind, lParam a new BSTR id that the window frees.
#define SCANNER_MONITOR_MESSAGE 1126
#define SCANNER_DEVICE_ARRIVED 0
#define SCANNER_DEVICE_REMOVED 1

// The result codes of the interface beside the system's.
#define FPSS_E_NO_DEVICE ((HRESULT)0x80041004)
#define FPSS_E_DEVICE_NOT_LISTED ((HRESULT)0x8004100C)
#define FPSS_E_BAD_MODULE ((HRESULT)0x8004100D)

// Arrivals (kind 0) and removals (kind 1); the id belongs to the caller.
typedef void(N_STDCALL* ScannerSystemCallback)(void* userData, LONG kind, BSTR id);

// ---- The flat scanner-support exports -------------------------------------
// A handle is a ScannerImpl of the library's list; 0 is the default scanner,
// made on first use from the first known device.

NSH_API HRESULT N_STDCALL Init(void);
NSH_API HRESULT N_STDCALL Terminate(void);
NSH_API HRESULT N_STDCALL GetDeviceCount(LONG* pCount);
// E_INVALIDARG with the needed count stored when the capacity is too small.
NSH_API HRESULT N_STDCALL EnumDeviceIDs(LONG capacity, BSTR* ids, LONG* pCount);
NSH_API HRESULT N_STDCALL CreateScanner(BSTR id, ScannerImpl** pHandle);
NSH_API HRESULT N_STDCALL ReleaseHandle(ScannerImpl* handle);
NSH_API HRESULT N_STDCALL StartCapturing(ScannerImpl* handle);
NSH_API HRESULT N_STDCALL StopCapturing(ScannerImpl* handle);
NSH_API HRESULT N_STDCALL CaptureOneImage(ScannerImpl* handle, ScannerValue value);
NSH_API HRESULT N_STDCALL WaitForImage(ScannerImpl* handle, ScannerValue a, ScannerValue b,
                                       ScannerValue c, ScannerValue d, ScannerValue e);
NSH_API HRESULT N_STDCALL SaveImage(ScannerImpl* handle, ScannerValue value);
NSH_API HRESULT N_STDCALL GetWaitNewTouch(ScannerImpl* handle, ScannerValue value);
NSH_API HRESULT N_STDCALL SetWaitNewTouch(ScannerImpl* handle, ScannerValue value);
NSH_API HRESULT N_STDCALL GetDeviceID(ScannerImpl* handle, BSTR* pId);
NSH_API HRESULT N_STDCALL SetCallbacks(ScannerImpl* handle, void* context,
                                       ScannerImageCallback image, ScannerNotifyCallback notify,
                                       ScannerValueCallback value);
NSH_API HRESULT N_STDCALL UseDirectCallbacks(LONG flag);
NSH_API HRESULT N_STDCALL SetSystemCallback(void* userData, ScannerSystemCallback callback);
// Handle 0: the library's own parameters 1 to 3 (negative ids: their names).
NSH_API HRESULT N_STDCALL GetParameter(ScannerImpl* handle, LONG id, VARIANT* pValue);
NSH_API HRESULT N_STDCALL SetParameter(ScannerImpl* handle, LONG id, VARIANT value);
// 0 with a new BSTR, or 1 with NULL when no text is known.
NSH_API HRESULT N_STDCALL GetErrorDescription(HRESULT code, BSTR* pText);
