#include "platform/mfc/WinApp.h"

#include "platform/WinThread.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// The state of the module that holds the application object: a global of a
// library belongs to that library; an object elsewhere (on a test's stack)
// to the module whose state is current.
AFX_MODULE_STATE* OwningModuleState(const void* application) {
  const HMODULE module = platform::ModuleFromAddress(application);
  return module != nullptr ? AfxModuleStateOf(module) : AfxGetModuleState();
}

}  // namespace

CWinApp::CWinApp(LPCWSTR appName)
    : m_pszAppName(appName), moduleState_(OwningModuleState(this)) {
  moduleState_->m_pCurrentWinApp = this;
  // A module loaded again at the same address starts without the old fault.
  moduleState_->m_applicationFault = nullptr;
  m_hInstance = moduleState_->m_hCurrentInstanceHandle;
  // The application object outlives its thread's loop: it is never deleted
  // by the thread.
  m_bAutoDelete = FALSE;
  m_nThreadID = ::GetCurrentThreadId();
}

CWinApp::~CWinApp() {
  if (moduleState_->m_pCurrentWinApp == this) moduleState_->m_pCurrentWinApp = nullptr;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  const std::vector<std::wstring>& words = AfxGetCommandLineWords();
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::wstring& word = words[i];
    const bool flag = !word.empty() && (word[0] == L'/' || word[0] == L'-');
    info.ParseParam(word.c_str() + (flag ? 1 : 0), flag, i + 1 == words.size());
  }
}
