// Module state: which module's resources and application object the code
// running on a thread works with. Each module (the program, each library)
// has one state; a thread works with the program's until an entry point of
// a library switches to its own with AFX_MANAGE_STATE, so that the
// library's dialogs and strings are found in the library.
#pragma once

#include <exception>

#include "platform/WinModule.h"
#include "platform/mfc/MfcApi.h"

class CWinApp;

struct AFX_API AFX_MODULE_STATE {
  HINSTANCE m_hCurrentInstanceHandle = nullptr;
  HINSTANCE m_hCurrentResourceHandle = nullptr;
  CWinApp* m_pCurrentWinApp = nullptr;
  // What the library-form application's InitInstance or ExitInstance threw
  // at load or unload (caught there, since nothing may leave the loader).
  std::exception_ptr m_applicationFault;
};

// The state of the module at `module` (created on first use, kept for the
// life of the process); null names the program.
AFX_API AFX_MODULE_STATE* AfxModuleStateOf(HMODULE module);
// The calling thread's current state (the program's until switched).
AFX_API AFX_MODULE_STATE* AfxGetModuleState();
// Makes `state` current on the calling thread and gives the one it replaces.
AFX_API AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state);

// The state of the module that calls it: the function is compiled into
// every module that includes this header, and its own address names that
// module.
static inline AFX_MODULE_STATE* AfxGetStaticModuleState() {
  return AfxModuleStateOf(
      platform::ModuleFromAddress(reinterpret_cast<const void*>(&AfxGetStaticModuleState)));
}

AFX_API HINSTANCE AfxGetResourceHandle();
AFX_API void AfxSetResourceHandle(HINSTANCE resources);
AFX_API HINSTANCE AfxGetInstanceHandle();
AFX_API CWinApp* AfxGetApp();

// Switches the thread to a module's state for the life of the object, and
// back when it ends, by return or by exception.
class AFX_API AFX_MAINTAIN_STATE2 {
 public:
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : previous_(AfxSetModuleState(state)) {}
  ~AFX_MAINTAIN_STATE2() { AfxSetModuleState(previous_); }
  AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
  AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

 private:
  AFX_MODULE_STATE* previous_;
};

#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE2 afxManagedState_(state)
