// The scanner-support exports that forward to a scanner's member function:
// the handle is looked up and held, then the member's result passes through.
#include "ScannerModule.h"
#include "platform/WinError.h"
#include "support/CallbackScope.h"
#include "support/MemberCall.h"

using sensorhub::OnScanner;

HRESULT StartCapturing(ScannerImpl* handle) {
  return OnScanner(handle, [](ScannerImpl* s, const ScannerImplTable& t) { return t.StartCapturing(s); });
}

HRESULT StopCapturing(ScannerImpl* handle) {
  return OnScanner(handle, [](ScannerImpl* s, const ScannerImplTable& t) {
    // From within a scanner's callback the stop could wait for the thread
    // it runs on, or for one that waits for it.
    if (sensorhub::CallbackScope::InsideScannerCallback()) return E_UNEXPECTED;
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
