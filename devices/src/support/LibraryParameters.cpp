// GetParameter and SetParameter: handle 0 names the library's own
// read-only parameters, any other handle a scanner's (members 12 and 13).
#include <cstdlib>

#include "ScannerModule.h"
#include "info/StringResources.h"
#include "platform/WinError.h"
#include "platform/WinText.h"
#include "support/MemberCall.h"

namespace {

// The library's parameter ids are 1 to 3; a negative id asks for the name.
constexpr LONG kLibraryParameterCount = 3;

// A string resource as a VT_BSTR; E_INVALIDARG when there is none.
HRESULT ResourceVariant(unsigned id, VARIANT* pValue) {
  const char* text = sensorhub::StringResource(id);
  if (text == nullptr) return E_INVALIDARG;
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, static_cast<LPWSTR>(nullptr), 0);
  BSTR value = SysAllocStringLen(nullptr, static_cast<UINT>(length > 0 ? length - 1 : 0));
  if (value == nullptr) return E_OUTOFMEMORY;
  MultiByteToWideChar(CP_ACP, 0, text, -1, value, length);
  pValue->vt = VT_BSTR;
  pValue->bstrVal = value;
  return S_OK;
}

HRESULT LibraryParameter(LONG id, VARIANT* pValue) {
  if (pValue == nullptr) return E_INVALIDARG;
  VariantClear(pValue);
  const LONG n = std::labs(id);
  HRESULT result = S_OK;
  switch (n) {
    case 1: result = ResourceVariant(sensorhub::kLibraryDescription, pValue); break;
    case 2: pValue->vt = VT_I4; pValue->lVal = 1; break;
    case 3: pValue->vt = VT_I4; pValue->lVal = 0; break;
    default: return E_NOTIMPL;
  }
  if (result < 0 || id > 0) return result;
  VariantClear(pValue);
  return ResourceVariant(sensorhub::kParameterNameBase + static_cast<unsigned>(n), pValue);
}

}  // namespace

HRESULT GetParameter(ScannerImpl* handle, LONG id, VARIANT* pValue) {
  if (handle == nullptr) return LibraryParameter(id, pValue);
  return sensorhub::OnScanner(handle, [id, pValue](ScannerImpl* s, const ScannerImplTable& t) {
    return t.GetParameter(s, id, pValue);
  });
}

HRESULT SetParameter(ScannerImpl* handle, LONG id, VARIANT value) {
  if (handle == nullptr) {
    const bool known = id != 0 && id >= -kLibraryParameterCount && id <= kLibraryParameterCount;
    return known ? E_FAIL : E_NOTIMPL;
  }
  return sensorhub::OnScanner(handle, [id, value](ScannerImpl* s, const ScannerImplTable& t) {
    return t.SetParameter(s, id, value);
  });
}
