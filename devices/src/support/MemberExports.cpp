// The scanner-support exports that forward to a scanner's member function:
// the handle is looked up, then the member's result passes through.
#include "ScannerModule.h"
#include "platform/WinError.h"
#include "support/CallbackScope.h"
#include "support/OpenedScanners.h"

namespace {

// Looks the handle up and runs `call` on the scanner, or gives E_HANDLE.
template <typename Call>
HRESULT OnScanner(ScannerImpl* handle, Call call) {
  ScannerImpl* scanner = nullptr;
  const HRESULT found = sensorhub::LookUpScanner(handle, &scanner);
  if (found < 0) return found;
  return call(scanner, *scanner->table);
}

}  // namespace

HRESULT StartCapturing(ScannerImpl* handle) {
  return OnScanner(handle, [](ScannerImpl* s, const ScannerImplTable& t) { return t.StartCapturing(s); });
}

HRESULT StopCapturing(ScannerImpl* handle) {
  return OnScanner(handle, [](ScannerImpl* s, const ScannerImplTable& t) {
    // From within the scanner's own callback the stop would wait for the
    // thread it runs on.
    if (sensorhub::CallbackScope::InsideCallbackOf(s)) return E_UNEXPECTED;
    return t.StopCapturing(s);
  });
}

HRESULT CaptureOneImage(ScannerImpl* handle, ScannerValue value) {
  return OnScanner(handle, [value](ScannerImpl* s, const ScannerImplTable& t) {
    return t.CaptureOneImage(s, value);
  });
}

HRESULT WaitForImage(ScannerImpl* handle, ScannerValue a, ScannerValue b, ScannerValue c,
                     ScannerValue d, ScannerValue e) {
  return OnScanner(handle, [=](ScannerImpl* s, const ScannerImplTable& t) {
    return t.WaitForImage(s, a, b, c, d, e);
  });
}

HRESULT SaveImage(ScannerImpl* handle, ScannerValue value) {
  return OnScanner(handle, [value](ScannerImpl* s, const ScannerImplTable& t) {
    return t.SaveImage(s, value);
  });
}

HRESULT GetWaitNewTouch(ScannerImpl* handle, ScannerValue value) {
  return OnScanner(handle, [value](ScannerImpl* s, const ScannerImplTable& t) {
    return t.GetWaitNewTouch(s, value);
  });
}

HRESULT SetWaitNewTouch(ScannerImpl* handle, ScannerValue value) {
  return OnScanner(handle, [value](ScannerImpl* s, const ScannerImplTable& t) {
    return t.SetWaitNewTouch(s, value);
  });
}

HRESULT GetDeviceID(ScannerImpl* handle, BSTR* pId) {
  return OnScanner(handle, [pId](ScannerImpl* s, const ScannerImplTable& t) {
    return t.GetDeviceID(s, pId);
  });
}

HRESULT SetCallbacks(ScannerImpl* handle, void* context, ScannerImageCallback image,
                     ScannerNotifyCallback notify, ScannerValueCallback value) {
  return OnScanner(handle, [=](ScannerImpl* s, const ScannerImplTable& t) {
    return t.SetCallbacks(s, context, image, notify, value);
  });
}
