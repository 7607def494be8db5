// OLE Automation strings and variants.
//
// A BSTR points at the characters of a block that begins with their length
// in bytes as a DWORD and ends with a terminator behind them; the length
// counts embedded NULs and not the terminator. The characters are OLECHAR,
// the wide characters of the platform's W functions.
#pragma once

#include "platform/ComApi.h"
#include "platform/WinError.h"
#include "platform/WinTypes.h"

using OLECHAR = WCHAR;
using BSTR = OLECHAR*;

// NULL for a NULL text, or when the block cannot be had.
WINCOMAPI BSTR SysAllocString(const OLECHAR* text);
// `length` characters of `text`, or zeros for a NULL text; NULL when the
// block cannot be had or its byte length does not fit the DWORD.
WINCOMAPI BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// NULL is allowed.
WINCOMAPI void SysFreeString(BSTR text);
// The length in characters from the prefix; 0 for NULL.
WINCOMAPI UINT SysStringLen(BSTR text);

using VARTYPE = unsigned short;
using VARIANT_BOOL = short;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// The kinds of value a VARIANT holds here.
enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I4 = 3,
  VT_BSTR = 8,
  VT_BOOL = 11,
  VT_UI1 = 17,
};

inline constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008);

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONG lVal;             // VT_I4
    BYTE bVal;             // VT_UI1
    VARIANT_BOOL boolVal;  // VT_BOOL
    BSTR bstrVal;          // VT_BSTR, owned by the variant
  };
};

// Empties the variant without looking at what it held.
WINCOMAPI void VariantInit(VARIANT* variant);
// Releases what the variant owns and empties it. DISP_E_BADVARTYPE for a
// kind not listed above, which it leaves alone; E_INVALIDARG for NULL.
WINCOMAPI HRESULT VariantClear(VARIANT* variant);
