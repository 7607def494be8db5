// The component object model: interface and class identifiers, IUnknown,
// the apartments of threads and the creation of objects by class.
//
// Every thread has its own apartment: CoInitializeEx enters it in the model
// of its first call, counts repeated calls in the same model and refuses
// another model with RPC_E_CHANGED_MODE; CoUninitialize undoes one call.
// Calls that need COM on a thread that has not entered fail with
// CO_E_NOTINITIALIZED. Objects are in-process and live until their last
// reference is released.
#pragma once

#include "platform/ComApi.h"
#include "platform/WinError.h"
#include "platform/WinTypes.h"

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];

  friend constexpr bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr bool IsEqualGUID(const GUID& first, const GUID& second) { return first == second; }

inline constexpr IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The base of every interface. AddRef and Release return the count of
// references left, which is for diagnostics only.
struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
};
using LPUNKNOWN = IUnknown*;

// Results.
inline constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106);
inline constexpr HRESULT RPC_E_TOO_LATE = static_cast<HRESULT>(0x80010119);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
inline constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);

// Apartment models and options of CoInitializeEx.
inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
inline constexpr DWORD COINIT_DISABLE_OLE1DDE = 0x4;
inline constexpr DWORD COINIT_SPEED_OVER_MEMORY = 0x8;

// Where CoCreateInstance may run the object; only in-process servers exist,
// so a context reaches a class when it allows CLSCTX_INPROC_SERVER.
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_ALL =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

// Levels and capabilities of CoInitializeSecurity.
inline constexpr DWORD RPC_C_AUTHN_LEVEL_DEFAULT = 0;
inline constexpr DWORD RPC_C_AUTHN_LEVEL_PKT = 4;
inline constexpr DWORD RPC_C_AUTHN_LEVEL_PKT_PRIVACY = 6;
inline constexpr DWORD RPC_C_IMP_LEVEL_DEFAULT = 0;
inline constexpr DWORD RPC_C_IMP_LEVEL_IMPERSONATE = 3;
inline constexpr DWORD RPC_C_IMP_LEVEL_DELEGATE = 4;
inline constexpr DWORD EOAC_NONE = 0;

struct SOLE_AUTHENTICATION_SERVICE;
using PSECURITY_DESCRIPTOR = void*;

// S_OK for the thread's first call, S_FALSE for a repeat in the same model,
// RPC_E_CHANGED_MODE for another model; E_INVALIDARG for a reserved pointer
// or an unknown option.
WINCOMAPI HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
// CoInitializeEx in the single-threaded model; `reserved` must be NULL.
WINCOMAPI HRESULT CoInitialize(LPVOID reserved);
// Undoes one successful CoInitializeEx of the thread; nothing when none is
// left.
WINCOMAPI void CoUninitialize();
// The process's security: only the first call of the process sets it
// (S_OK), every later one gets RPC_E_TOO_LATE. The settings are checked
// (E_INVALIDARG) but not applied: every object is in-process.
WINCOMAPI HRESULT CoInitializeSecurity(PSECURITY_DESCRIPTOR securityDescriptor,
                                       LONG authenticationServiceCount,
                                       SOLE_AUTHENTICATION_SERVICE* authenticationServices,
                                       void* reserved1, DWORD authenticationLevel,
                                       DWORD impersonationLevel, void* authenticationList,
                                       DWORD capabilities, void* reserved3);
// Makes an object of a class of the process's class table (the WMI locators
// of platform/WbemCli.h, then the classes registered with
// CoRegisterClassObject of platform/ObjIdl.h) and gives its interface. REGDB_E_CLASSNOTREG for
// another class or a context without CLSCTX_INPROC_SERVER,
// CLASS_E_NOAGGREGATION for an outer object, E_NOINTERFACE when the class
// lacks the interface, E_POINTER for a NULL out-pointer; the out-pointer is
// NULL on failure.
WINCOMAPI HRESULT CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD classContext,
                                   REFIID interfaceId, LPVOID* object);
