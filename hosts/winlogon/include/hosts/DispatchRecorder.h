// Winlogon's dispatch table as the test host hands it to a GINA: every call
// is recorded, WlxDialogBoxParam runs the dialog from the caller's template
// with the caller's procedure, and a test may watch every message of such a
// dialog. The other functions answer success and do nothing else.
//
// The table is a C table without room for a caller's data, so there is one
// recorder per process, as there is one Winlogon per session.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/WinWlx.h"
#include "hosts/WinlogonApi.h"

namespace hosts {

struct DispatchCall {
  std::string function;
  // Null for the five functions that take no Winlogon handle.
  HANDLE wlx = nullptr;
  // The remaining arguments as numbers, pointers included.
  std::vector<ULONG_PTR> arguments;
  // The dialog template's name where a dialog function got it as a text.
  std::wstring templateText;
};

// Sees each message of a dialog that WlxDialogBoxParam runs, after the
// caller's procedure has handled it; `templateNumber` is 0 for a template
// named by a text.
using DialogObserver =
    std::function<void(HWND dialog, WORD templateNumber, UINT message, WPARAM, LPARAM)>;

class WINLOGONHOSTAPI DispatchRecorder {
 public:
  static DispatchRecorder& Instance();

  const WLX_DISPATCH_VERSION_1_4* Table() const;

  std::vector<DispatchCall> Calls() const;
  void Clear();
  void Record(DispatchCall call);

  // Replaces the observer; an empty one stops watching.
  void SetDialogObserver(DialogObserver observer);
  void Observe(HWND dialog, WORD templateNumber, UINT message, WPARAM wParam, LPARAM lParam) const;

 private:
  DispatchRecorder() = default;

  mutable std::mutex mutex_;
  std::vector<DispatchCall> calls_;
  DialogObserver observer_;
};

}  // namespace hosts
