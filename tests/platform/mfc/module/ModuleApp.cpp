// The application object of the test module. It reports what it sees at
// load and unload through the debugger output, which the test captures;
// built with MFC_TEST_MODULE_THROWS, both steps throw instead. Asked to, its
// ExitInstance pins the module, as one does that gives up a thread it could
// not end.
#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/mfc/module/ModuleStatics.h"
#include "platform/DiagnosticSink.h"
#include "platform/WinModuleEx.h"
#include "platform/mfc/WinApp.h"

namespace {

CountedStatic third;
std::atomic<bool> pinsAtExit{false};

void Report(const char* step) {
  const bool ownState = AfxGetModuleState() == AfxGetStaticModuleState() &&
                        AfxGetResourceHandle() == AfxGetStaticModuleState()->m_hCurrentInstanceHandle;
  platform::WriteDebugOutput(std::string(step) + " sees " + std::to_string(LiveStatics()) +
                             " statics" + (ownState ? " in its own state" : "") + "\n");
}

class ModuleApp : public CWinApp {
 public:
  BOOL InitInstance() override {
#if defined(MFC_TEST_MODULE_THROWS)
    throw std::runtime_error("refused at load");
#endif
    Report("InitInstance");
    return TRUE;
  }
  int ExitInstance() override {
#if defined(MFC_TEST_MODULE_THROWS)
    throw std::runtime_error("refused at unload");
#endif
    Report("ExitInstance");
    HMODULE pinned = nullptr;
    if (pinsAtExit) {
      GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                         reinterpret_cast<LPCWSTR>(&pinsAtExit), &pinned);
    }
    return CWinApp::ExitInstance();
  }
};

ModuleApp theApp;

}  // namespace

// How the test finds the module's handle.
extern "C" __attribute__((visibility("default"))) int MfcTestModuleMarker() { return 1; }

extern "C" __attribute__((visibility("default"))) void MfcTestModulePinAtExit() { pinsAtExit = true; }
