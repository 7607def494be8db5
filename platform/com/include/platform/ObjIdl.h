// The COM pieces that name and find objects: task memory, class objects a
// library registers at run time, bind contexts, monikers and their
// enumerators, and property bags.
#pragma once

#include "platform/ComApi.h"
#include "platform/OleAuto.h"
#include "platform/WinCom.h"

using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

// Blocks that one side allocates and the other frees (GetPages' page list,
// a moniker's display name). CoTaskMemAlloc(0) gives a valid block;
// CoTaskMemFree(NULL) does nothing.
WINCOMAPI LPVOID CoTaskMemAlloc(SIZE_T size);
WINCOMAPI void CoTaskMemFree(LPVOID block);

// A counted array of identifiers in task memory, freed by the receiver.
struct CAUUID {
  ULONG cElems;
  GUID* pElems;
};

inline constexpr IID IID_IClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID interfaceId, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;
};

// Registration kinds of CoRegisterClassObject.
inline constexpr DWORD REGCLS_SINGLEUSE = 0;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 1;

// Puts a class object (an IClassFactory) in the process's class table, so
// that CoCreateInstance of `classId` goes through it; the table holds a
// reference until CoRevokeClassObject. The table is the process's, not an
// apartment's, so that a library can register while it is loaded.
// CO_E_OBJISREG when the class is registered already, E_INVALIDARG for a
// null object or cookie, E_NOINTERFACE when it is no class factory.
WINCOMAPI HRESULT CoRegisterClassObject(REFCLSID classId, IUnknown* classObject,
                                        DWORD classContext, DWORD flags, LPDWORD cookie);
// E_INVALIDARG for a cookie that names no registration.
WINCOMAPI HRESULT CoRevokeClassObject(DWORD cookie);

inline constexpr HRESULT CO_E_OBJISREG = static_cast<HRESULT>(0x800401FB);
inline constexpr HRESULT MK_E_NOOBJECT = static_cast<HRESULT>(0x800401E5);
inline constexpr HRESULT MK_E_NOSTORAGE = static_cast<HRESULT>(0x800401ED);

inline constexpr IID IID_IBindCtx = {
    0x0000000E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IMoniker = {
    0x0000000F, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IEnumMoniker = {
    0x00000102, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPropertyBag = {
    0x55272A00, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};

// The context of one binding. Objects registered in it live as long as the
// context and are released with it.
struct IBindCtx : IUnknown {
  virtual HRESULT RegisterObjectBound(IUnknown* object) = 0;
  virtual HRESULT RevokeObjectBound(IUnknown* object) = 0;
  virtual HRESULT ReleaseBoundObjects() = 0;
};
using LPBC = IBindCtx*;

// A fresh bind context; `reserved` must be 0.
WINCOMAPI HRESULT CreateBindCtx(DWORD reserved, IBindCtx** context);

// A name of an object that can make the object (BindToObject) or the
// storage that describes it (BindToStorage).
struct IMoniker : IUnknown {
  virtual HRESULT BindToObject(IBindCtx* context, IMoniker* left, REFIID interfaceId,
                               void** object) = 0;
  virtual HRESULT BindToStorage(IBindCtx* context, IMoniker* left, REFIID interfaceId,
                                void** object) = 0;
  // The name in task memory.
  virtual HRESULT GetDisplayName(IBindCtx* context, IMoniker* left, LPOLESTR* name) = 0;
};

struct IEnumMoniker : IUnknown {
  // Up to `count` monikers; S_FALSE when fewer were left. `fetched` may be
  // null only when `count` is 1.
  virtual HRESULT Next(ULONG count, IMoniker** monikers, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumMoniker** copy) = 0;
};

struct IErrorLog;

// Named values of an object, read as variants.
struct IPropertyBag : IUnknown {
  // E_INVALIDARG for an unknown name; the variant then stays empty.
  virtual HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* errorLog) = 0;
  virtual HRESULT Write(LPCOLESTR name, VARIANT* value) = 0;
};
