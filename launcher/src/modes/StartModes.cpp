#include "modes/StartModes.h"

#include "commandline/GlimraCommandLineInfo.h"
#include "modes/LauncherNames.h"
#include "platform/WinError.h"
#include "platform/WinVersion.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/registry/WinRegistry.h"
#include "unmanaged/system/WinLibrary.h"

namespace launcher {

namespace {

// Loads the module, calls the entry point on this thread and frees the
// module again before returning, so that its unload steps run while the
// program still lives.
void RunModuleEntry(const char* entryName) {
  const zandrel::WinLibrary module = zandrel::WinLibrary::Create(kModuleFileName);
  // The modal entry points take and return nothing: FARPROC's own type.
  const FARPROC entry = module.GetProc(entryName);
  entry();
}

// A user who has no key yet reads as "not disabled".
void RunWelcomeUnlessDisabled() {
  if (!zandrel::WinRegistry::GetValue<bool>(kDisableStartUpValue)) RunModuleEntry(kStartUpEntry);
}

DWORD WindowsMajorVersion() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
  if (!GetVersionExW(&version)) {
    ZANDREL_THROW_WINAPI(kInitInstanceFunction, GetLastError(), kGetVersionEx);
  }
  return version.dwMajorVersion;
}

}  // namespace

void RunStartMode(int startMode) {
  switch (startMode) {
    case kStartManager:
      RunModuleEntry(kManagerEntry);
      return;
    case kStartWelcome:
      RunWelcomeUnlessDisabled();
      return;
    default:
      zandrel::WinRegistry::SetValue<bool>(kDisableStartUpValue, false);
      // Before Windows 6 the wizard only becomes possible again.
      if (WindowsMajorVersion() >= 6) RunWelcomeUnlessDisabled();
      return;
  }
}

}  // namespace launcher
