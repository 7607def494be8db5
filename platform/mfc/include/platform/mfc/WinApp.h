// CWinApp: the one application object of a module, a global whose
// constructor registers it with its module's state.
//
// Program form (link PlatformMfcMain): main runs InitInstance and, when it
// answers TRUE, Run; otherwise ExitInstance; the program's exit code is the
// result.
//
// Library form (link PlatformMfcLibrary into the module): InitInstance runs
// when the module is loaded, after every static object of the module is
// made, and ExitInstance when it is unloaded, before they are destroyed,
// both with the module's state current. Neither may end the host: an
// exception from either is caught, written to the debugger output and kept
// in the module state's m_applicationFault.
#pragma once

#include "platform/mfc/CommandLineInfo.h"
#include "platform/mfc/ModuleState.h"
#include "platform/mfc/WinThread.h"

class AFX_API CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

 public:
  explicit CWinApp(LPCWSTR appName = nullptr);
  ~CWinApp() override;

  LPCWSTR m_pszAppName;
  HINSTANCE m_hInstance = nullptr;

  void ParseCommandLine(CCommandLineInfo& info);
  virtual BOOL InitApplication() { return TRUE; }
  BOOL InitInstance() override { return TRUE; }

 private:
  AFX_MODULE_STATE* moduleState_;
};

namespace platform::mfc {

// The program form's main: runs the program's application object.
AFX_API int RunProgramApplication(int argc, char** argv);
// The library form's load and unload steps for the module of `state`.
AFX_API void StartLibraryApplication(AFX_MODULE_STATE* state);
AFX_API void StopLibraryApplication(AFX_MODULE_STATE* state);

}  // namespace platform::mfc
