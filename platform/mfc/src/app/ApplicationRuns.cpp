// Running a module's application object: the program form's main, and the
// library form's load and unload steps.
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/DiagnosticSink.h"
#include "platform/WinText.h"
#include "platform/mfc/WinApp.h"

namespace {

std::wstring Widened(const char* text) {
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, static_cast<LPWSTR>(nullptr), 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
  if (size > 0) ::MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), size);
  wide.resize(wide.size() - 1);
  return wide;
}

std::string Described(const std::exception_ptr& fault) {
  try {
    std::rethrow_exception(fault);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an exception of unknown type";
  }
}

// Runs one step of the application; an exception is written to the debugger
// output and kept in the module state, never passed on.
template <typename Step>
void Guarded(AFX_MODULE_STATE* state, const char* stepName, Step step) {
  try {
    step();
  } catch (...) {
    state->m_applicationFault = std::current_exception();
    platform::WriteDebugOutput(std::string("CWinApp::") + stepName + " failed: " +
                               Described(state->m_applicationFault) + "\n");
  }
}

}  // namespace

namespace platform::mfc {

int RunProgramApplication(int argc, char** argv) {
  std::vector<std::wstring> words;
  for (int i = 1; i < argc; ++i) words.push_back(Widened(argv[i]));
  AfxSetCommandLineWords(std::move(words));
  AFX_MODULE_STATE* state = AfxModuleStateOf(nullptr);
  CWinApp* app = state->m_pCurrentWinApp;
  if (app == nullptr) return EXIT_FAILURE;
  int exitCode = EXIT_FAILURE;
  Guarded(state, "InitInstance", [&] {
    exitCode = app->InitApplication() && app->InitInstance() ? app->Run() : app->ExitInstance();
  });
  return exitCode;
}

void StartLibraryApplication(AFX_MODULE_STATE* state) {
  CWinApp* app = state->m_pCurrentWinApp;
  if (app == nullptr) return;
  // A module set up again starts without the fault of its last run.
  state->m_applicationFault = nullptr;
  AFX_MANAGE_STATE(state);
  Guarded(state, "InitInstance", [&] {
    if (app->InitApplication()) app->InitInstance();
  });
}

void StopLibraryApplication(AFX_MODULE_STATE* state) {
  CWinApp* app = state->m_pCurrentWinApp;
  if (app == nullptr) return;
  AFX_MANAGE_STATE(state);
  Guarded(state, "ExitInstance", [&] { app->ExitInstance(); });
}

}  // namespace platform::mfc
