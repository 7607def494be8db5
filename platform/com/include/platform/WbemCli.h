// The management instrumentation that the logon tool queries: a locator
// connects to the namespace "root\cimv2" of the local machine, whose class
// Win32_UserAccount lists the local users of the account database
// (platform/AccountDatabase.h) in its order.
//
// Queries are WQL of the form
//   SELECT * FROM <class> [WHERE <property> = <literal>]
// keywords, class and property names in any case; the literal is TRUE or
// FALSE for a boolean property, a decimal integer for a number and a text
// in '' or "" for a text, which compares without regard to case. Anything
// else is WBEM_E_INVALID_QUERY, another class WBEM_E_INVALID_CLASS. The
// answer is read when the query runs; the enumerator is forward-only.
//
// Win32_UserAccount: AccountType (uint32, 512: a normal account), Caption
// ("<domain>\<name>"), Description (empty), Disabled (the account file's
// flag), Domain, FullName, InstallDate (null), LocalAccount (true), Lockout
// (the account file's flag), Name, PasswordChangeable (true),
// PasswordExpires (false), PasswordRequired (true), SID, SIDType (uint8, 1:
// a user) and Status ("OK"). A uint32 comes
// as VT_I4, a uint8 as VT_UI1, a boolean as VT_BOOL, a text as VT_BSTR and a
// null as VT_NULL.
#pragma once

#include "platform/OleAuto.h"
#include "platform/WinCom.h"

using CIMTYPE = LONG;
enum CIMTYPE_ENUMERATION : CIMTYPE {
  CIM_SINT32 = 3,
  CIM_STRING = 8,
  CIM_BOOLEAN = 11,
  CIM_UINT8 = 17,
  CIM_UINT32 = 19,
  CIM_DATETIME = 101,
};

inline constexpr HRESULT WBEM_S_NO_ERROR = 0;
inline constexpr HRESULT WBEM_S_FALSE = 1;
inline constexpr HRESULT WBEM_E_FAILED = static_cast<HRESULT>(0x80041001);
inline constexpr HRESULT WBEM_E_NOT_FOUND = static_cast<HRESULT>(0x80041002);
inline constexpr HRESULT WBEM_E_PROVIDER_FAILURE = static_cast<HRESULT>(0x80041004);
inline constexpr HRESULT WBEM_E_OUT_OF_MEMORY = static_cast<HRESULT>(0x80041006);
inline constexpr HRESULT WBEM_E_INVALID_PARAMETER = static_cast<HRESULT>(0x80041008);
inline constexpr HRESULT WBEM_E_INVALID_NAMESPACE = static_cast<HRESULT>(0x8004100E);
inline constexpr HRESULT WBEM_E_INVALID_CLASS = static_cast<HRESULT>(0x80041010);
inline constexpr HRESULT WBEM_E_INVALID_QUERY = static_cast<HRESULT>(0x80041017);
inline constexpr HRESULT WBEM_E_INVALID_QUERY_TYPE = static_cast<HRESULT>(0x80041018);
inline constexpr HRESULT WBEM_E_LOCAL_CREDENTIALS = static_cast<HRESULT>(0x80041064);

inline constexpr LONG WBEM_FLAG_RETURN_IMMEDIATELY = 0x10;
inline constexpr LONG WBEM_FLAG_FORWARD_ONLY = 0x20;
inline constexpr LONG WBEM_FLAG_CONNECT_USE_MAX_WAIT = 0x80;
inline constexpr LONG WBEM_INFINITE = -1;

inline constexpr CLSID CLSID_WbemAdministrativeLocator = {
    0xCB8555CC, 0x9128, 0x11D1, {0xAD, 0x9B, 0x00, 0xC0, 0x4F, 0xD8, 0xFD, 0xFF}};
inline constexpr IID IID_IWbemLocator = {
    0xDC12A687, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
inline constexpr IID IID_IWbemServices = {
    0x9556DC99, 0x828C, 0x11CF, {0xA3, 0x7E, 0x00, 0xAA, 0x00, 0x32, 0x40, 0xC7}};
inline constexpr IID IID_IEnumWbemClassObject = {
    0x027947E1, 0xD731, 0x11CE, {0xA3, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
inline constexpr IID IID_IWbemClassObject = {
    0xDC12A681, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};

// Call contexts are not used: callers pass NULL.
struct IWbemContext;

// One object of a class: its properties by name, in any case.
struct IWbemClassObject : IUnknown {
  // WBEM_E_NOT_FOUND for an unknown name; `value` (initialised here, to be
  // cleared by the caller), `type` and `flavor` may each be NULL. Flags must
  // be 0.
  virtual HRESULT Get(LPCWSTR name, LONG flags, VARIANT* value, CIMTYPE* type, LONG* flavor) = 0;
};

struct IEnumWbemClassObject : IUnknown {
  // Up to `count` objects; WBEM_S_NO_ERROR when all came, WBEM_S_FALSE when
  // the answer ended first. The time-out (WBEM_INFINITE or milliseconds)
  // never runs out: the answer is there.
  virtual HRESULT Next(LONG timeout, ULONG count, IWbemClassObject** objects, ULONG* returned) = 0;
};

struct IWbemServices : IUnknown {
  // Language "WQL"; flags 0 or WBEM_FLAG_RETURN_IMMEDIATELY and
  // WBEM_FLAG_FORWARD_ONLY. WBEM_E_PROVIDER_FAILURE when the class's data
  // cannot be read.
  virtual HRESULT ExecQuery(const BSTR language, const BSTR query, LONG flags,
                            IWbemContext* context, IEnumWbemClassObject** enumerator) = 0;
};

struct IWbemLocator : IUnknown {
  // The namespace "root\cimv2" (also "\\.\root\cimv2", "/" for "\"), in any
  // case; another one is WBEM_E_INVALID_NAMESPACE, another machine
  // HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE). A user or password gives
  // WBEM_E_LOCAL_CREDENTIALS, as on every local connection; locale and
  // authority are ignored. Flags 0 or WBEM_FLAG_CONNECT_USE_MAX_WAIT.
  virtual HRESULT ConnectServer(const BSTR networkResource, const BSTR user, const BSTR password,
                                const BSTR locale, LONG securityFlags, const BSTR authority,
                                IWbemContext* context, IWbemServices** services) = 0;
};
