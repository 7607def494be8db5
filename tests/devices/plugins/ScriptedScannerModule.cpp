// The scripted fingerprint-scanner modules of the device tests. One source
// built as several modules; MODULE_BEHAVIOUR picks the variant, MODULE_NAME
// names the module's script.
//   1 scripted: serves the script's devices
//   2 _Init fails
//   3 no _GetDeviceCount export
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "devices/plugins/ScannerScript.h"

// Plays a fingerprint-scanner plug-in that answers from a script in the test process. The exported
// functions start, stop and enumerate from that script, and _CreateScannerImpl hands out a
// ScriptedScanner behind a function table, to which Open then gives an id. Table calls get back to
// the whole object through Self, and most of them log and return the script's memberResult through
// Member. SetCallbacks keeps the context and callbacks in the object, where a test can fire them
// itself. The host's lock guards the script and the calls list.
#define SCRIPT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using devicetest::ScannerModuleScript;
using devicetest::ScriptedScanner;

// Requires the test program to export the lookup function and to have a host ready before any
// entry point is called.
devicetest::ScannerScriptHost& Host() {
  using Find = devicetest::ScannerScriptHost* (*)();
  const auto find = reinterpret_cast<Find>(dlsym(RTLD_DEFAULT, "SensorHubTestScannerScript"));
  return *find();
}

ScannerModuleScript& Script() { return Host().modules[MODULE_NAME]; }

// Takes the host's lock itself, so it has to be called before the caller locks, as Member and
// _Init do.
void Log(const std::string& what, const std::wstring& id) {
  std::string text = what + " ";
  for (const wchar_t c : id) text += static_cast<char>(c);
  std::lock_guard lock(Host().lock);
  Host().calls.push_back(text);
}

// The cast is valid because base, whose address _CreateScannerImpl hands out, sits at the start of
// ScriptedScanner. Moving that member would break each table function.
ScriptedScanner& Self(ScannerImpl* self) { return *reinterpret_cast<ScriptedScanner*>(self); }

HRESULT Member(ScannerImpl* self, const char* what) {
  Log(what, Self(self).id);
  std::lock_guard lock(Host().lock);
  return Script().memberResult;
}

void N_STDCALL DeleteThis(ScannerImpl* self, LONG flag) {
  Log("Delete", Self(self).id);
  // Bit 0 of the flag decides: 1 or 3 frees the object, 0 or 2 just logs. The log comes first
  // because the id lives in the object.
  if (flag & 1) delete &Self(self);
}
HRESULT N_STDCALL WaitForImage(ScannerImpl* self, ScannerValue, ScannerValue, ScannerValue,
                               ScannerValue, ScannerValue) {
  return Member(self, "WaitForImage");
}
HRESULT N_STDCALL CaptureOneImage(ScannerImpl* self, ScannerValue) {
  return Member(self, "CaptureOneImage");
}
HRESULT N_STDCALL StartCapturing(ScannerImpl* self) { return Member(self, "StartCapturing"); }
HRESULT N_STDCALL StopCapturing(ScannerImpl* self) { return Member(self, "StopCapturing"); }
HRESULT N_STDCALL SaveImage(ScannerImpl* self, ScannerValue) { return Member(self, "SaveImage"); }
HRESULT N_STDCALL GetWaitNewTouch(ScannerImpl* self, ScannerValue) {
  return Member(self, "GetWaitNewTouch");
}
HRESULT N_STDCALL SetWaitNewTouch(ScannerImpl* self, ScannerValue) {
  return Member(self, "SetWaitNewTouch");
}
// Allocates a new string that the caller must free. This call is neither logged nor open to a
// scripted failure.
HRESULT N_STDCALL GetDeviceID(ScannerImpl* self, BSTR* pId) {
  *pId = SysAllocString(Self(self).id.c_str());
  return S_OK;
}
HRESULT N_STDCALL Open(ScannerImpl* self, BSTR id) {
  // Set before logging so that the entry names the device. The id stays even when the scripted
  // result is a failure.
  Self(self).id = id;
  Log("Open", Self(self).id);
  std::function<void()> during;
  HRESULT result = S_OK;
  {
    std::lock_guard lock(Host().lock);
    // The hook is copied under the lock and run after its release, so it may lock the script
    // itself or even clear duringOpen while running. The result is taken first, so a hook that
    // changes openResult affects the next Open, not this one.
    during = Script().duringOpen;
    result = Script().openResult;
  }
  if (during) during();
  return result;
}
HRESULT N_STDCALL SetCallbacks(ScannerImpl* self, void* context, ScannerImageCallback image,
                               ScannerNotifyCallback notify, ScannerValueCallback) {
  ScriptedScanner& scanner = Self(self);
  // Stored before Member answers, so the callbacks are in place even if the scripted result is a
  // failure. The fourth callback is ignored.
  scanner.context = context;
  scanner.image = image;
  scanner.notify = notify;
  return Member(self, "SetCallbacks");
}
HRESULT N_STDCALL UseDirectCallbacks(ScannerImpl* self, LONG flag) {
  Self(self).directCallbacks = flag;
  return S_OK;
}
HRESULT N_STDCALL GetParameter(ScannerImpl* self, LONG id, VARIANT* pValue) {
  // Echoes the id back as the value: asking for parameter 7 yields a VT_I4 of 7, whatever result
  // is returned.
  pValue->vt = VT_I4;
  pValue->lVal = id;
  return Member(self, "GetParameter");
}
HRESULT N_STDCALL SetParameter(ScannerImpl* self, LONG, VARIANT) {
  return Member(self, "SetParameter");
}

// Filled by position, so the order must match ScannerImplTable.
constexpr ScannerImplTable kTable = {DeleteThis,      WaitForImage,    CaptureOneImage,
                                     StartCapturing,  StopCapturing,   SaveImage,
                                     GetWaitNewTouch, SetWaitNewTouch, GetDeviceID,
                                     Open,            SetCallbacks,    UseDirectCallbacks,
                                     GetParameter,    SetParameter};

}  // namespace

SCRIPT_EXPORT HRESULT _Init() {
  // The adjacent literals join into one wide string. Logging comes before the failure below, so
  // the attempt is visible in both cases.
  Log("Init", L"" MODULE_NAME);
  if (MODULE_BEHAVIOUR == 2) return E_FAIL;
  std::lock_guard lock(Host().lock);
  return Script().initResult;
}

SCRIPT_EXPORT HRESULT _Terminate() {
  Log("Terminate", L"" MODULE_NAME);
  return S_OK;
}

SCRIPT_EXPORT HRESULT _CheckID(BSTR id) {
  std::lock_guard lock(Host().lock);
  const std::vector<std::wstring>& ids = Script().ids;
  return std::find(ids.begin(), ids.end(), std::wstring(id)) != ids.end() ? S_OK : E_FAIL;
}

// The object starts without an id and belongs to the caller, who ends it through DeleteThis with
// bit 0 set.
SCRIPT_EXPORT HRESULT _CreateScannerImpl(ScannerImpl** ppScanner) {
  auto* scanner = new ScriptedScanner();
  scanner->base.table = &kTable;
  *ppScanner = &scanner->base;
  return S_OK;
}

#if MODULE_BEHAVIOUR != 3
SCRIPT_EXPORT HRESULT _GetDeviceCount(LONG* pCount) {
  std::lock_guard lock(Host().lock);
  *pCount = static_cast<LONG>(Script().ids.size());
  return S_OK;
}
#endif

SCRIPT_EXPORT HRESULT _EnumDeviceIDs(LONG capacity, BSTR* ids, LONG* pCount) {
  std::lock_guard lock(Host().lock);
  ScannerModuleScript& script = Script();
  ++script.enumerations;
  // A negative HRESULT is a failure and returns before ids or *pCount are written. The enumeration
  // has been counted by then, so tests can also follow failing polls.
  if (script.enumResult < 0) return script.enumResult;
  // With room for 2 and 3 scripted ids, 2 are written. A reportedCount of 5 would then still
  // report 5, while a negative one reports the true 2.
  const LONG written = std::min(capacity, static_cast<LONG>(script.ids.size()));
  for (LONG i = 0; i < written; ++i) ids[i] = SysAllocString(script.ids[i].c_str());
  *pCount = script.reportedCount >= 0 ? script.reportedCount : written;
  return S_OK;
}

SCRIPT_EXPORT HRESULT _SetDeviceStatusHWnd(HWND window) {
  std::lock_guard lock(Host().lock);
  if (!Script().statusWindow) return E_NOTIMPL;
  Script().window = window;
  return S_OK;
}

SCRIPT_EXPORT LONG _GetErrDescr(HRESULT code, char* buffer, LONG size) {
  std::lock_guard lock(Host().lock);
  const ScannerModuleScript& script = Script();
  // An errorCode of 0 means that no error text is scripted, so even a query for code 0 gets
  // nothing.
  if (code != script.errorCode || script.errorCode == 0) return 0;
  // Copies at most size bytes and adds no terminator. The returned length comes from the script
  // and need not match what was copied.
  std::memcpy(buffer, script.errorText.data(),
              std::min<std::size_t>(script.errorText.size(), static_cast<std::size_t>(size)));
  return script.errorLength;
}
