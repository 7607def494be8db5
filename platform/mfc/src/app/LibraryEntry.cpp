// The library form's entry, linked into the module itself (target
// PlatformMfcLibrary) after the module's own objects, so that its static
// object is made after theirs and destroyed before them: the application's
// InitInstance sees every static of the module made, and its ExitInstance
// sees them still alive.
//
// ExitInstance runs when FreeLibrary releases the module's last load, before
// the module is unmapped, as a DLL's process detach does; a module that is
// never freed runs it when its statics go at process exit. A module that
// stayed mapped after its ExitInstance (pinned by a thread it gave up) runs
// InitInstance again when it is loaded again (platform/ModuleEntry.h).
#include <atomic>

#include "platform/ModuleEntry.h"
#include "platform/mfc/WinApp.h"

namespace {

std::atomic<bool> applicationRuns{false};

// Each runs its step of the application once, whichever of the load, the
// free and the statics' end asks first.
void StartApplication() {
  if (!applicationRuns.exchange(true)) {
    platform::mfc::StartLibraryApplication(AfxGetStaticModuleState());
  }
}

void StopApplication() {
  if (applicationRuns.exchange(false)) {
    platform::mfc::StopLibraryApplication(AfxGetStaticModuleState());
  }
}

HMODULE ThisModule() {
  return platform::ModuleFromAddress(reinterpret_cast<const void*>(&StopApplication));
}

struct LibraryApplication {
  LibraryApplication() {
    StartApplication();
    platform::SetModuleEntry(ThisModule(), &StartApplication, &StopApplication);
  }
  ~LibraryApplication() {
    StopApplication();
    platform::ClearModuleEntry(ThisModule());
  }
} libraryApplication;

}  // namespace

// Named by the library's link option, so that the linker takes this object
// into every module that links the library.
extern "C" const int AfxLibraryEntryAnchor = 0;
