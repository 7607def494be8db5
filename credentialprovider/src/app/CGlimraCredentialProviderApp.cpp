#include "app/CGlimraCredentialProviderApp.h"

#include <algorithm>
#include <array>
#include <cwctype>

#include "app/ModuleController.h"
#include "com/GlimraProvider.h"
#include "credentialprovider/LogonProviders.h"
#include "gina/GlimraGinaImpl.h"
#include "platform/CommCtrl.h"
#include "platform/WinError.h"
#include "platform/WinVersion.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/settings/PathText.h"

namespace zandrel {

namespace {

constexpr char kInitInstance[] = "CGlimraCredentialProviderApp::InitInstance";

// The module's one application object.
CGlimraCredentialProviderApp theApp;

// Whether the host program's file, taken after its last separator, is
// winlogon.exe whatever its case.
bool IsWinlogon(const std::wstring& programPath) {
  std::wstring file = SplitPath(programPath).fileName;
  std::transform(file.begin(), file.end(), file.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return file == L"winlogon.exe";
}

// GINA mode: the settings of the logon screen, a provider that drops
// what the controller recognises until msgina's dialogs take over, and
// msgina behind the module's GINA exports.
void EnterGinaMode() {
  InitializeModuleSettings(L"Glimra", L"GlimraCredentialProvider");
  TheController().SetLogonProvider(&GlimraLogonProviderNull::Instance());
  LoadGina();
}

}  // namespace

BOOL CGlimraCredentialProviderApp::InitInstance() try {
  CWinApp::InitInstance();
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);

  std::array<wchar_t, MAX_PATH> program{};
  const DWORD length = GetModuleFileNameW(nullptr, program.data(), program.size());
  if (length == 0 || length >= program.size()) return TRUE;

  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
  if (!GetVersionExW(&version)) ZANDREL_THROW_WINAPI(kInitInstance, GetLastError(), "GetVersionEx");
  if (version.dwMajorVersion >= 6) return TRUE;
  if (!IsWinlogon(std::wstring(program.data(), length))) return TRUE;
  EnterGinaMode();
  return TRUE;
}
ZANDREL_CATCH_ALL_TRACE

int CGlimraCredentialProviderApp::ExitInstance() try {
  // The XP wrap thread too: unloading frees every thread's per-thread
  // objects before the controller, which would wait for it, goes.
  TheController().EndThreads();
  LeaveGinaMode();
  // No thread can deliver credentials any more: the current provider may go.
  GlimraProvider::ReleaseCurrent();
  return CWinApp::ExitInstance();
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
